#pragma once

#include "network/data/result_envelope.h"
#include "network/data/result_possible_direct_input_data.h"

namespace marvik::data {

// Reply of the spoken preview of a typed text.
struct ResultSettingPossibleDirectInput : ResultEnvelope<ResultPossibleDirectInputData> {
    MARVIK_RECORD(ResultSettingPossibleDirectInput)
};

} // namespace marvik::data
