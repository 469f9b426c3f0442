/*
 * Builds the search reply's table once from the envelope schema, with AbsentData::Null.
 */
#include "network/data/result_search_detail.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultSearchDetail) {
    static const auto table = envelopeSchema<ResultSearchDetail>("ResultSearchDetail", AbsentData::Null);
    return table;
}

} // namespace marvik::data
