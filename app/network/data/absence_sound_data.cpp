/*
 * Gives AbsenceSoundData the field table that soundChoiceSchema makes for sound choices.
 */
#include "network/data/absence_sound_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(AbsenceSoundData) {
    static const auto table = soundChoiceSchema<AbsenceSoundData>("AbsenceSoundData");
    return table;
}

} // namespace marvik::data
