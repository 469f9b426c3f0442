/*
 * Builds the usage reply's table once from the envelope schema, with AbsentData::Omit.
 */
#include "network/data/result_usage.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultUsage) {
    static const auto table = envelopeSchema<ResultUsage>("ResultUsage", AbsentData::Omit);
    return table;
}

} // namespace marvik::data
