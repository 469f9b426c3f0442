#pragma once

#include "network/data/address_data.h"
#include "network/data/result_envelope.h"

namespace marvik::data {

// Reply of the recipients of a reserved group message.
struct ResultReserveReceiver : ResultEnvelope<QList<AddressData>> {
    MARVIK_RECORD(ResultReserveReceiver)
};

} // namespace marvik::data
