#pragma once

#include "network/data/setting_data.h"
#include "network/data/user.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// The settings summary of the settings tab.
struct ResultSettingData {
    MARVIK_RECORD(ResultSettingData)

    User user{};
    SettingData setting{};
};

} // namespace marvik::data
