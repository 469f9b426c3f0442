/*
 * Builds the transcript reply's table once from the envelope schema, with AbsentData::Null.
 */
#include "network/data/result_record_text.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultRecordText) {
    static const auto table = envelopeSchema<ResultRecordText>("ResultRecordText", AbsentData::Null);
    return table;
}

} // namespace marvik::data
