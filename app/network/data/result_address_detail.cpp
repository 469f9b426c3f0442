/*
 * Builds the envelope table whose payload is a single AddressData, using AbsentData::Omit.
 */
#include "network/data/result_address_detail.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultAddressDetail) {
    static const auto table = envelopeSchema<ResultAddressDetail>("ResultAddressDetail", AbsentData::Omit);
    return table;
}

} // namespace marvik::data
