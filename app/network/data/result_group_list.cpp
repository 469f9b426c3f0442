/*
 * Builds the envelope table whose payload is a list of GroupData, using AbsentData::Omit.
 */
#include "network/data/result_group_list.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultGroupList) {
    static const auto table = envelopeSchema<ResultGroupList>("ResultGroupList", AbsentData::Omit);
    return table;
}

} // namespace marvik::data
