#pragma once

#include "network/data/sound_choice.h"

namespace marvik::data {

// A spoken message to choose for the absence mode.
struct AbsenceSoundData : SoundChoice {
    using SoundChoice::SoundChoice;
    MARVIK_RECORD(AbsenceSoundData)
};

} // namespace marvik::data
