#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// The usage limit as display text.
struct LimitData {
    MARVIK_RECORD(LimitData)

    std::optional<QString> limitAmount{};
    std::optional<QString> limitType{};
};

} // namespace marvik::data
