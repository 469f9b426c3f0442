/*
 * Builds the table for a reply without payload, binding the same two keys that addEnvelopeHead
 * gives the larger envelopes.
 */
#include "network/data/result_common.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultCommon) {
    static const auto table = std::move(Schema<ResultCommon>("ResultCommon")
                                            .optional("resultCode", &ResultCommon::resultCode)
                                            .optional("resultMessage", &ResultCommon::resultMessage));
    return table;
}

} // namespace marvik::data
