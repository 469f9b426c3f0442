#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// Absence answering: calls are not received while enabled.
struct CallAbsence {
    MARVIK_RECORD(CallAbsence)

    bool call_absence_enabled = false;
    qint64 call_absence_sound_seq = 0;
    std::optional<QString> call_absence_sound_seq_title{};
    std::optional<QString> call_absence_sound_title{};
    qint64 call_absence_time = 0;
    std::optional<QString> call_absence_expired_time{};
};

} // namespace marvik::data
