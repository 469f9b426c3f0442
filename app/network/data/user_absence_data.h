#pragma once

#include "network/data/call_absence.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// The absence settings being edited.
struct UserAbsenceData : CallAbsence {
    MARVIK_RECORD(UserAbsenceData)

    bool call_absence_message_receive_enabled = false;
    std::optional<QString> call_absence_sound_gender{};
};

} // namespace marvik::data
