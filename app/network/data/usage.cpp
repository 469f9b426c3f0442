/*
 * Maps the usage record.
 */
#include "network/data/usage.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(Usage) {
    // The five entries are required and name no fallback, so a key that some replies may lack
    // belongs in optional() or defaulted() instead.
    static const auto table = std::move(Schema<Usage>("Usage")
                                            .required("schoolFree", &Usage::schoolFree)
                                            .required("personalFree", &Usage::personalFree)
                                            .required("limitData", &Usage::limitData)
                                            .required("usage", &Usage::usage)
                                            .required("unLimit", &Usage::unLimit));
    return table;
}

} // namespace marvik::data
