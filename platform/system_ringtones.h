#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace marvik::platform {

// The device's list of ringtones, for the device ringtone settings.
class SystemRingtones {
public:
    struct Entry {
        QString id;
        QString title;
        QString uri;
    };

    virtual ~SystemRingtones() = default;
    // None when the platform has no such list or reading it failed.
    virtual std::optional<QList<Entry>> ringtones() const = 0;

    // The process-wide list: the desktop one unless a test installed its own.
    static SystemRingtones &instance();
    // Installs list (not owned); nullptr restores the desktop one. Returns the one installed before.
    static SystemRingtones *setInstance(SystemRingtones *list);
};

// The desktop has no system ringtone list: reading it always fails.
class DesktopSystemRingtones : public SystemRingtones {
public:
    std::optional<QList<Entry>> ringtones() const override { return std::nullopt; }
};

} // namespace marvik::platform
