/*
 * Builds the version reply's table once from the envelope schema, with AbsentData::Null.
 */
#include "network/data/result_version_check.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultVersionCheck) {
    static const auto table = envelopeSchema<ResultVersionCheck>("ResultVersionCheck", AbsentData::Null);
    return table;
}

} // namespace marvik::data
