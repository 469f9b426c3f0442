#pragma once

#include "network/data/result_envelope.h"
#include "network/data/result_search_room_id_data.h"

namespace marvik::data {

// Reply of the conversation room of a number.
struct ResultSearchRoomId : ResultEnvelope<ResultSearchRoomIdData> {
    MARVIK_RECORD(ResultSearchRoomId)
};

} // namespace marvik::data
