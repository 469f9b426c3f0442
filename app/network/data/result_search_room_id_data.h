#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// The conversation room of a number.
struct ResultSearchRoomIdData {
    MARVIK_RECORD(ResultSearchRoomIdData)

    std::optional<QString> roomId{};
};

} // namespace marvik::data
