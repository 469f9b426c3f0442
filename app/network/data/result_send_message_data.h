#pragma once

#include "network/data/send_message_data.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// One batch of a send.
struct ResultSendMessageData {
    MARVIK_RECORD(ResultSendMessageData)

    std::optional<QList<SendMessageData>> data{};
    std::optional<QString> code{};
};

} // namespace marvik::data
