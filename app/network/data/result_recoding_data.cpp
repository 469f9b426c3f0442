/*
 * Takes its whole table from pageSchema: the rows may be missing, totalPages is required.
 */
#include "network/data/result_recoding_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultRecodingData) {
    static const auto table = pageSchema<ResultRecodingData>("ResultRecodingData");
    return table;
}

} // namespace marvik::data
