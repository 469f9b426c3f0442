/*
 * Maps two numbers that have fallbacks, so neither member needs to be optional.
 */
#include "network/data/result_pc_setting_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultPCSettingData) {
    // 20 and 5 repeat the member initialisers in the header; change both together, or a
    // default-constructed record differs from one read without the keys.
    static const auto table = std::move(Schema<ResultPCSettingData>("ResultPCSettingData")
                                            .defaulted("dialTimeout", &ResultPCSettingData::dialTimeout, 20)
                                            .defaulted("standbyTime", &ResultPCSettingData::standbyTime, 5));
    return table;
}

} // namespace marvik::data
