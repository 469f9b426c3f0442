#pragma once

#include "network/data/result_envelope.h"
#include "network/data/result_message_data.h"

namespace marvik::data {

// Reply of the conversation list.
struct ResultMessage : ResultEnvelope<ResultMessageData> {
    MARVIK_RECORD(ResultMessage)
};

} // namespace marvik::data
