/*
 * Uses the envelope schema with AbsentData::Omit; the payload is a bare list, without a page
 * count.
 */
#include "network/data/result_reserve_message.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultReserveMessage) {
    static const auto table = envelopeSchema<ResultReserveMessage>("ResultReserveMessage", AbsentData::Omit);
    return table;
}

} // namespace marvik::data
