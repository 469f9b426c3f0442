#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// Ringback: what a caller hears until the call connects.
struct CallColoring {
    MARVIK_RECORD(CallColoring)

    bool coloring_enabled = false;
    std::optional<QString> coloring_sound_gender{};
    qint64 coloring_sound_seq = 0;
    std::optional<QString> coloring_sound_seq_title{};
    std::optional<QString> coloring_sound_title{};
};

} // namespace marvik::data
