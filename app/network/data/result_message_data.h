#pragma once

#include "network/data/message_data.h"
#include "network/data/result_page.h"

namespace marvik::data {

// One page of the conversation list.
struct ResultMessageData : ResultPage<MessageData> {
    MARVIK_RECORD(ResultMessageData)
};

} // namespace marvik::data
