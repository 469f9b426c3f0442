#pragma once

#include "network/data/result_envelope.h"
#include "network/data/result_record_text_data.h"

namespace marvik::data {

// Reply of the transcript of one call.
struct ResultRecordText : ResultEnvelope<ResultRecordTextData> {
    MARVIK_RECORD(ResultRecordText)
};

} // namespace marvik::data
