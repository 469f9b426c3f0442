#pragma once

#include "network/data/coloring_sound_data.h"
#include "network/data/coloring_text_data.h"
#include "network/data/user_coloring_data.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// Ringback edit data with the music and texts to choose from.
struct ResultColoringData {
    MARVIK_RECORD(ResultColoringData)

    std::optional<QList<ColoringSoundData>> sound_list{};
    std::optional<QList<ColoringTextData>> text_list{};
    std::optional<UserColoringData> user{};
};

} // namespace marvik::data
