/*
 * Builds the working-hours reply's table once, on first use, from the envelope schema with
 * AbsentData::Null.
 */
#include "network/data/result_setting_possible.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultSettingPossible) {
    static const auto table =
        envelopeSchema<ResultSettingPossible>("ResultSettingPossible", AbsentData::Null);
    return table;
}

} // namespace marvik::data
