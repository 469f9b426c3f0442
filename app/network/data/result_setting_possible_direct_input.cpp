/*
 * Builds the preview reply's table once from the envelope schema, with AbsentData::Null; the
 * payload carries just a url.
 */
#include "network/data/result_setting_possible_direct_input.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultSettingPossibleDirectInput) {
    static const auto table = envelopeSchema<ResultSettingPossibleDirectInput>(
        "ResultSettingPossibleDirectInput", AbsentData::Null);
    return table;
}

} // namespace marvik::data
