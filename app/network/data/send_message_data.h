#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// The send to one recipient; the client reads only roomId.
struct SendMessageData {
    MARVIK_RECORD(SendMessageData)

    std::optional<QString> code{};
    std::optional<QString> phone{};
    std::optional<QString> msgKey{};
    std::optional<QString> message{};
    std::optional<QString> cliKey{};
    std::optional<QString> roomId{};
};

} // namespace marvik::data
