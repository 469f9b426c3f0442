#pragma once

#include "network/parser/record_schema.h"

namespace marvik::data {

// Settings of the PC client: ring seconds before the mobile takes over, standby minutes.
struct ResultPCSettingData {
    MARVIK_RECORD(ResultPCSettingData)

    qint64 dialTimeout = 20;
    qint64 standbyTime = 5;
};

} // namespace marvik::data
