/*
 * Builds the reply's table once, on first use, with AbsentData::Null for the payload.
 */
#include "network/data/result_recoding.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultRecoding) {
    static const auto table = envelopeSchema<ResultRecoding>("ResultRecoding", AbsentData::Null);
    return table;
}

} // namespace marvik::data
