#pragma once

#include "network/data/call_data.h"
#include "network/data/result_page.h"

namespace marvik::data {

// One page of recorded calls.
struct ResultRecodingData : ResultPage<CallData> {
    MARVIK_RECORD(ResultRecodingData)
};

} // namespace marvik::data
