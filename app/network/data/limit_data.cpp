/*
 * Builds, on first use, the LimitData table with both keys optional, so either text may be
 * missing.
 */
#include "network/data/limit_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(LimitData) {
    static const auto table = std::move(Schema<LimitData>("LimitData")
                                            .optional("limitAmount", &LimitData::limitAmount)
                                            .optional("limitType", &LimitData::limitType));
    return table;
}

} // namespace marvik::data
