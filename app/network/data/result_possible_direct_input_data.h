#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// Address of the spoken rendering of a typed text.
struct ResultPossibleDirectInputData {
    MARVIK_RECORD(ResultPossibleDirectInputData)

    std::optional<QString> url{};
};

} // namespace marvik::data
