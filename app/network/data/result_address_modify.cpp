/*
 * Builds the envelope table whose payload is ModifyData, using AbsentData::Omit.
 */
#include "network/data/result_address_modify.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultAddressModify) {
    static const auto table = envelopeSchema<ResultAddressModify>("ResultAddressModify", AbsentData::Omit);
    return table;
}

} // namespace marvik::data
