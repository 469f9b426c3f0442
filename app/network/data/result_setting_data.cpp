/*
 * Maps the two halves of the summary. Both are required and plain members, so optionality exists
 * only one level up, in ResultSetting::resultData.
 */
#include "network/data/result_setting_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultSettingData) {
    static const auto table = std::move(Schema<ResultSettingData>("ResultSettingData")
                                            .required("user", &ResultSettingData::user)
                                            .required("setting", &ResultSettingData::setting));
    return table;
}

} // namespace marvik::data
