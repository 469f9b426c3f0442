#pragma once

#include "network/data/result_coloring_data.h"
#include "network/data/result_envelope.h"

namespace marvik::data {

// Reply of the ringback settings.
struct ResultSettingColoring : ResultEnvelope<ResultColoringData> {
    MARVIK_RECORD(ResultSettingColoring)
};

} // namespace marvik::data
