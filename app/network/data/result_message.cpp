/*
 * Builds the envelope table for the conversation list, using AbsentData::Null.
 */
#include "network/data/result_message.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultMessage) {
    static const auto table = envelopeSchema<ResultMessage>("ResultMessage", AbsentData::Null);
    return table;
}

} // namespace marvik::data
