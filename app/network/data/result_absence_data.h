#pragma once

#include "network/data/absence_sound_data.h"
#include "network/data/user_absence_data.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// Absence edit data with the sounds to choose from.
struct ResultAbsenceData {
    MARVIK_RECORD(ResultAbsenceData)

    std::optional<QList<AbsenceSoundData>> sound_list{};
    std::optional<UserAbsenceData> user{};
};

} // namespace marvik::data
