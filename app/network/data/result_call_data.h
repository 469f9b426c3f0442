#pragma once

#include "network/data/call_data.h"
#include "network/data/result_page.h"

namespace marvik::data {

// One page of the call history.
struct ResultCallData : ResultPage<CallData> {
    MARVIK_RECORD(ResultCallData)
};

} // namespace marvik::data
