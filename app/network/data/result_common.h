#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// The envelope without payload: the reply of most write operations.
struct ResultCommon {
    MARVIK_RECORD(ResultCommon)

    std::optional<QString> resultCode{};
    std::optional<QString> resultMessage{};
};

} // namespace marvik::data
