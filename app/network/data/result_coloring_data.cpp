/*
 * Builds the table for the ringback edit data, with both choice lists and the user settings
 * optional.
 */
#include "network/data/result_coloring_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultColoringData) {
    // Each list is optional by itself, so check both before offering choices.
    static const auto table = std::move(Schema<ResultColoringData>("ResultColoringData")
                                            .optional("sound_list", &ResultColoringData::sound_list)
                                            .optional("text_list", &ResultColoringData::text_list)
                                            .optional("user", &ResultColoringData::user)
                                            .nullWhenAbsent());
    return table;
}

} // namespace marvik::data
