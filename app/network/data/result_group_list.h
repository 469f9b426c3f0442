#pragma once

#include "network/data/group_data.h"
#include "network/data/result_envelope.h"

namespace marvik::data {

// Reply of the group list; resultData is the array itself.
struct ResultGroupList : ResultEnvelope<QList<GroupData>> {
    MARVIK_RECORD(ResultGroupList)
};

} // namespace marvik::data
