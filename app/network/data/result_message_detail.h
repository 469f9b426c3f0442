#pragma once

#include "network/data/result_envelope.h"
#include "network/data/result_message_detail_data.h"

namespace marvik::data {

// Reply of one page of a conversation.
struct ResultMessageDetail : ResultEnvelope<ResultMessageDetailData> {
    MARVIK_RECORD(ResultMessageDetail)
};

} // namespace marvik::data
