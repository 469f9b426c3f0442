#pragma once

#include "network/data/result_envelope.h"
#include "network/data/result_send_message_data.h"

namespace marvik::data {

// Reply of sending a message.
struct ResultSendMessage : ResultEnvelope<QList<ResultSendMessageData>> {
    MARVIK_RECORD(ResultSendMessage)
};

} // namespace marvik::data
