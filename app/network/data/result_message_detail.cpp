/*
 * Builds the envelope table for a page of one conversation, using AbsentData::Null.
 */
#include "network/data/result_message_detail.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultMessageDetail) {
    static const auto table = envelopeSchema<ResultMessageDetail>("ResultMessageDetail", AbsentData::Null);
    return table;
}

} // namespace marvik::data
