#pragma once

#include "network/data/call_data.h"
#include "network/data/result_page.h"

namespace marvik::data {

// One page of the recent calls of a contact.
struct ResultContactCallList : ResultPage<CallData> {
    MARVIK_RECORD(ResultContactCallList)
};

} // namespace marvik::data
