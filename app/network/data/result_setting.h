#pragma once

#include "network/data/result_setting_data.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// Reply of the settings summary; its code and message read as "" when missing.
struct ResultSetting {
    MARVIK_RECORD(ResultSetting)

    QString resultCode = QString();
    QString resultMessage = QString();
    std::optional<ResultSettingData> resultData{};
};

} // namespace marvik::data
