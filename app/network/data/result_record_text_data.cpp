/*
 * Adds no keys to those of pageSchema; content may be missing, totalPages is required.
 */
#include "network/data/result_record_text_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultRecordTextData) {
    static const auto table = pageSchema<ResultRecordTextData>("ResultRecordTextData");
    return table;
}

} // namespace marvik::data
