/*
 * Builds the table for a conversation list page through the shared pageSchema.
 */
#include "network/data/result_message_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultMessageData) {
    static const auto table = pageSchema<ResultMessageData>("ResultMessageData");
    return table;
}

} // namespace marvik::data
