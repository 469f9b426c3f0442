/*
 * Builds the envelope table for a contact list page, using AbsentData::Omit.
 */
#include "network/data/result_address.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultAddress) {
    static const auto table = envelopeSchema<ResultAddress>("ResultAddress", AbsentData::Omit);
    return table;
}

} // namespace marvik::data
