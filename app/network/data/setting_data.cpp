/*
 * Maps the call handling as nested records, whose own schemas describe the inner keys.
 */
#include "network/data/setting_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(SettingData) {
    // Keys mix underscores with camel case, so copy them exactly. isClassTime is the only entry
    // with a fallback: a missing key reads as false, as in the header.
    static const auto table = std::move(Schema<SettingData>("SettingData")
                                            .optional("call_type", &SettingData::call_type)
                                            .optional("call_possible", &SettingData::call_possible)
                                            .optional("call_absence", &SettingData::call_absence)
                                            .optional("call_forwarding", &SettingData::call_forwarding)
                                            .optional("coloring", &SettingData::coloring)
                                            .defaulted("isClassTime", &SettingData::isClassTime, false));
    return table;
}

} // namespace marvik::data
