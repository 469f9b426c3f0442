/*
 * Uses the envelope schema with AbsentData::Omit; the payload is a list of batches.
 */
#include "network/data/result_send_message.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultSendMessage) {
    static const auto table = envelopeSchema<ResultSendMessage>("ResultSendMessage", AbsentData::Omit);
    return table;
}

} // namespace marvik::data
