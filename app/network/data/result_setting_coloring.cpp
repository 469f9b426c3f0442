/*
 * Builds the ringback reply's table once, on first use, from the envelope schema with
 * AbsentData::Null.
 */
#include "network/data/result_setting_coloring.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultSettingColoring) {
    static const auto table =
        envelopeSchema<ResultSettingColoring>("ResultSettingColoring", AbsentData::Null);
    return table;
}

} // namespace marvik::data
