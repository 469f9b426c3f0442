/*
 * Gives ColoringSoundData the field table that soundChoiceSchema makes for sound choices.
 */
#include "network/data/coloring_sound_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ColoringSoundData) {
    static const auto table = soundChoiceSchema<ColoringSoundData>("ColoringSoundData");
    return table;
}

} // namespace marvik::data
