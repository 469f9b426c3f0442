#pragma once

#include <QString>

#include <optional>

// Device-settings channel "marvikChannel". No host handles it on this platform: setters answer
// false (not written), getters fail (nothing) at once. Nothing ever waits.
class DeviceChannel {
public:
    static bool setLedEnable(bool ledValue);
    static bool setVibrationValue(int vibrateValue);
    static bool setVibEnable(bool vibEnable);
    static bool saveRingtone(const QString &ringtone);
    static std::optional<bool> getLedEnable();
    static std::optional<bool> getVibEnable();
    static std::optional<int> getVibrationValue();
    static std::optional<QString> getCurrentRingtone();
};
