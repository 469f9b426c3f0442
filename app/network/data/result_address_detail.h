#pragma once

#include "network/data/address_data.h"
#include "network/data/result_envelope.h"

namespace marvik::data {

// Reply of one contact card with its recent calls.
struct ResultAddressDetail : ResultEnvelope<AddressData> {
    MARVIK_RECORD(ResultAddressDetail)
};

} // namespace marvik::data
