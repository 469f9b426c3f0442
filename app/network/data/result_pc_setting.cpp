/*
 * Builds the reply's table once from the shared envelope schema, with AbsentData::Omit for the
 * payload.
 */
#include "network/data/result_pc_setting.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultPCSetting) {
    static const auto table = envelopeSchema<ResultPCSetting>("ResultPCSetting", AbsentData::Omit);
    return table;
}

} // namespace marvik::data
