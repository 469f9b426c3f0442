#pragma once

#include "network/data/result_envelope.h"
#include "network/data/usage.h"

namespace marvik::data {

// Reply of the monthly usage.
struct ResultUsage : ResultEnvelope<Usage> {
    MARVIK_RECORD(ResultUsage)
};

} // namespace marvik::data
