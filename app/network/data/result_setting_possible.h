#pragma once

#include "network/data/result_envelope.h"
#include "network/data/result_possible_data.h"

namespace marvik::data {

// Reply of the working-hours settings.
struct ResultSettingPossible : ResultEnvelope<ResultPossibleData> {
    MARVIK_RECORD(ResultSettingPossible)
};

} // namespace marvik::data
