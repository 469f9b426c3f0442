#pragma once

#include "network/data/result_address_data.h"
#include "network/data/result_envelope.h"

namespace marvik::data {

// Reply of the contact list pages.
struct ResultAddress : ResultEnvelope<ResultAddressData> {
    MARVIK_RECORD(ResultAddress)
};

} // namespace marvik::data
