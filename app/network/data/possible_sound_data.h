#pragma once

#include "network/data/sound_choice.h"

namespace marvik::data {

// A spoken message to choose for the working hours.
struct PossibleSoundData : VoicedSoundChoice {
    using VoicedSoundChoice::VoicedSoundChoice;
    MARVIK_RECORD(PossibleSoundData)
};

} // namespace marvik::data
