#pragma once

#include "network/data/result_call_data.h"
#include "network/data/result_envelope.h"

namespace marvik::data {

// Reply of the call history.
struct ResultCall : ResultEnvelope<ResultCallData> {
    MARVIK_RECORD(ResultCall)
};

} // namespace marvik::data
