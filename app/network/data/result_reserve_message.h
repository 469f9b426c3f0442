#pragma once

#include "network/data/message_data.h"
#include "network/data/result_envelope.h"

namespace marvik::data {

// Reply of the reserved messages.
struct ResultReserveMessage : ResultEnvelope<QList<MessageData>> {
    MARVIK_RECORD(ResultReserveMessage)
};

} // namespace marvik::data
