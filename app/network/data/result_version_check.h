#pragma once

#include "network/data/result_envelope.h"
#include "network/data/result_version_check_data.h"

namespace marvik::data {

// Reply of the newest Windows version.
struct ResultVersionCheck : ResultEnvelope<ResultVersionCheckData> {
    MARVIK_RECORD(ResultVersionCheck)
};

} // namespace marvik::data
