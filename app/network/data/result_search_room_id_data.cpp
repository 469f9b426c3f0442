/*
 * Maps a single key; an empty roomId optional means that the payload came without a room.
 */
#include "network/data/result_search_room_id_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultSearchRoomIdData) {
    static const auto table = std::move(Schema<ResultSearchRoomIdData>("ResultSearchRoomIdData")
                                            .optional("roomId", &ResultSearchRoomIdData::roomId));
    return table;
}

} // namespace marvik::data
