#pragma once

#include "platform/system_ringtones.h"

#include <QList>

#include <optional>

namespace marvik::platform {

// Test double: answers with entries, or fails while failing is set.
class SystemRingtonesDouble : public SystemRingtones {
public:
    std::optional<QList<Entry>> ringtones() const override {
        if (failing)
            return std::nullopt;
        return entries;
    }

    QList<Entry> entries;
    bool failing = false;
};

} // namespace marvik::platform
