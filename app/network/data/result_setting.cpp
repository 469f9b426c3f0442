/*
 * Lists its keys itself: code and message are plain strings that fall back to QString(), while
 * resultData stays optional and is marked by the nullWhenAbsent() behind it.
 */
#include "network/data/result_setting.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultSetting) {
    static const auto table =
        std::move(Schema<ResultSetting>("ResultSetting")
                      .defaulted("resultCode", &ResultSetting::resultCode, QString())
                      .defaulted("resultMessage", &ResultSetting::resultMessage, QString())
                      .optional("resultData", &ResultSetting::resultData)
                      .nullWhenAbsent());
    return table;
}

} // namespace marvik::data
