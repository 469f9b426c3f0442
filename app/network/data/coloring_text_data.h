#pragma once

#include "network/data/sound_choice.h"

namespace marvik::data {

// A ringback spoken text to choose.
struct ColoringTextData : VoicedSoundChoice {
    using VoicedSoundChoice::VoicedSoundChoice;
    MARVIK_RECORD(ColoringTextData)
};

} // namespace marvik::data
