#pragma once

#include "network/data/result_envelope.h"
#include "network/data/result_unread_data.h"

namespace marvik::data {

// Reply of the unread count.
struct ResultUnread : ResultEnvelope<ResultUnreadData> {
    MARVIK_RECORD(ResultUnread)
};

} // namespace marvik::data
