#pragma once

#include "network/data/possible_guide_sound_data.h"
#include "network/data/possible_sound_data.h"
#include "network/data/user_possible_data.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// Working-hours edit data with the sounds and guide texts to choose from.
struct ResultPossibleData {
    MARVIK_RECORD(ResultPossibleData)

    std::optional<QList<PossibleSoundData>> sound_list{};
    std::optional<UserPossibleData> user{};
    std::optional<QList<PossibleGuideSoundData>> guide_list{};
};

} // namespace marvik::data
