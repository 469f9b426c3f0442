/*
 * Uses the envelope schema with AbsentData::Omit; the payload is a bare list of AddressData rows.
 */
#include "network/data/result_reserve_receiver.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultReserveReceiver) {
    static const auto table =
        envelopeSchema<ResultReserveReceiver>("ResultReserveReceiver", AbsentData::Omit);
    return table;
}

} // namespace marvik::data
