/*
 * Builds the envelope table whose payload is one ContactMobile, using AbsentData::Omit.
 */
#include "network/data/result_class_group_info.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultClassGroupInfo) {
    static const auto table = envelopeSchema<ResultClassGroupInfo>("ResultClassGroupInfo", AbsentData::Omit);
    return table;
}

} // namespace marvik::data
