#pragma once

#include "network/data/address_data.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// One page of contact cards.
struct ResultAddressData {
    MARVIK_RECORD(ResultAddressData)

    std::optional<QList<AddressData>> content{};
    qint64 totalPages = 0;
    qint64 totalElements = 0;
    bool last = false;
};

} // namespace marvik::data
