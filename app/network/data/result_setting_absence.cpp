/*
 * Builds the absence reply's table once, on first use, from the envelope schema with
 * AbsentData::Null.
 */
#include "network/data/result_setting_absence.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultSettingAbsence) {
    static const auto table = envelopeSchema<ResultSettingAbsence>("ResultSettingAbsence", AbsentData::Null);
    return table;
}

} // namespace marvik::data
