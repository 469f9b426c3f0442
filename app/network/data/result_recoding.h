#pragma once

#include "network/data/result_envelope.h"
#include "network/data/result_recoding_data.h"

namespace marvik::data {

// Reply of the recorded calls.
struct ResultRecoding : ResultEnvelope<ResultRecodingData> {
    MARVIK_RECORD(ResultRecoding)
};

} // namespace marvik::data
