#pragma once

#include "network/data/result_envelope.h"
#include "network/data/result_pc_setting_data.h"

namespace marvik::data {

// Reply of loading and saving the PC settings.
struct ResultPCSetting : ResultEnvelope<ResultPCSettingData> {
    MARVIK_RECORD(ResultPCSetting)
};

} // namespace marvik::data
