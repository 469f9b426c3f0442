/*
 * Holds the working hours as a switch, a time span, a sound and one flag for each weekday.
 */
#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// Working hours: calls are received only during them when enabled.
struct CallPossible {
    MARVIK_RECORD(CallPossible)

    bool call_possible_enabled = false;
    // Start and end are kept as text and may be absent independently of each other.
    std::optional<QString> call_possible_start{};
    std::optional<QString> call_possible_end{};
    qint64 call_possible_sound_seq = 0;
    std::optional<QString> call_possible_sound_seq_title{};
    std::optional<QString> call_possible_sound_title{};
    // The day flags stand beside call_possible_enabled and do not include it; read both.
    bool call_possible_sun = false;
    bool call_possible_mon = false;
    bool call_possible_tue = false;
    bool call_possible_wed = false;
    bool call_possible_thu = false;
    bool call_possible_fri = false;
    bool call_possible_sat = false;
};

} // namespace marvik::data
