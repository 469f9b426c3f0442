/*
 * Builds the table for one page of contact cards.
 */
#include "network/data/result_address_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultAddressData) {
    // content is optional while the page figures are required, so a page may come without a list;
    // mergeCardPage treats that like an empty list.
    static const auto table = std::move(Schema<ResultAddressData>("ResultAddressData")
                                            .optional("content", &ResultAddressData::content)
                                            .required("totalPages", &ResultAddressData::totalPages)
                                            .required("totalElements", &ResultAddressData::totalElements)
                                            .required("last", &ResultAddressData::last));
    return table;
}

} // namespace marvik::data
