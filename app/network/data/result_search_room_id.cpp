/*
 * Builds the room reply's table once from the envelope schema, with AbsentData::Null.
 */
#include "network/data/result_search_room_id.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultSearchRoomId) {
    static const auto table = envelopeSchema<ResultSearchRoomId>("ResultSearchRoomId", AbsentData::Null);
    return table;
}

} // namespace marvik::data
