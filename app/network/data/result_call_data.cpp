/*
 * Builds the table for a call history page through the shared pageSchema.
 */
#include "network/data/result_call_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultCallData) {
    static const auto table = pageSchema<ResultCallData>("ResultCallData");
    return table;
}

} // namespace marvik::data
