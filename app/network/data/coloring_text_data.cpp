/*
 * Gives ColoringTextData the field table that soundChoiceSchema makes for sound choices.
 */
#include "network/data/coloring_text_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ColoringTextData) {
    static const auto table = soundChoiceSchema<ColoringTextData>("ColoringTextData");
    return table;
}

} // namespace marvik::data
