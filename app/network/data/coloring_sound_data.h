#pragma once

#include "network/data/sound_choice.h"

namespace marvik::data {

// A ringback music to choose.
struct ColoringSoundData : VoicedSoundChoice {
    using VoicedSoundChoice::VoicedSoundChoice;
    MARVIK_RECORD(ColoringSoundData)
};

} // namespace marvik::data
