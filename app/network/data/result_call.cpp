/*
 * Builds the envelope table for the call history, using AbsentData::Null.
 */
#include "network/data/result_call.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultCall) {
    static const auto table = envelopeSchema<ResultCall>("ResultCall", AbsentData::Null);
    return table;
}

} // namespace marvik::data
