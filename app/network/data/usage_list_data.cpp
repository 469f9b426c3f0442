/*
 * Defines the JSON table of a usage row: five texts, so a bare number such as 12 for usage throws
 * ReadError, while "12" reads.
 */
#include "network/data/usage_list_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(UsageListData) {
    // toJson writes the keys in this order.
    static const auto table = std::move(Schema<UsageListData>("UsageListData")
                                            .required("type", &UsageListData::type)
                                            .required("typeName", &UsageListData::typeName)
                                            .required("subTitle", &UsageListData::subTitle)
                                            .required("usage", &UsageListData::usage)
                                            .required("standard", &UsageListData::standard));
    return table;
}

} // namespace marvik::data
