/*
 * Builds the PossibleSoundData table through soundChoiceSchema, the shared sound-choice helper.
 */
#include "network/data/possible_sound_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(PossibleSoundData) {
    static const auto table = soundChoiceSchema<PossibleSoundData>("PossibleSoundData");
    return table;
}

} // namespace marvik::data
