#pragma once

#include "network/data/call_coloring.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// The ringback settings being edited; coloring_text_seq -1 is none, 0 the typed text.
struct UserColoringData : CallColoring {
    MARVIK_RECORD(UserColoringData)

    std::optional<qint64> coloring_text_seq{};
    std::optional<QString> coloring_text_title{};
};

} // namespace marvik::data
