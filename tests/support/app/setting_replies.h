#pragma once

// Whole records of the settings reply, as the record reader requires them, for scripted replies.

#include "network/parser/record_schema.h"

#include <QString>

namespace setting_replies {

using marvik::data::Json;

inline Json possible(bool enabled) {
    Json p = {{"call_possible_enabled", enabled}, {"call_possible_sound_seq", 1}};
    for (const char *day : {"sun", "mon", "tue", "wed", "thu", "fri", "sat"})
        p[std::string("call_possible_") + day] = false;
    return p;
}

inline Json absence(bool enabled) {
    return {{"call_absence_enabled", enabled}, {"call_absence_sound_seq", 1}, {"call_absence_time", 60}};
}

// title: the own title, absent when null.
inline Json coloring(bool enabled, qint64 seq, const QString &title = QStringLiteral("내 연결음")) {
    Json c = {{"coloring_enabled", enabled},
              {"coloring_sound_seq", seq},
              {"coloring_sound_seq_title", "목록 제목"}};
    if (!title.isNull())
        c["coloring_sound_title"] = title.toStdString();
    return c;
}

inline Json setting(const Json &coloringRecord = coloring(true, 1), const char *callType = "T") {
    return {{"call_type", callType},
            {"call_possible", possible(true)},
            {"call_absence", absence(false)},
            {"coloring", coloringRecord}};
}

inline Json softphone() {
    return {{"uuid", "u-1"},
            {"softphone_number", "07080001001"},
            {"softphone_password", "pw"},
            {"wss_url", "wss://sip.example.test:7443"},
            {"sip_uri", "sip.example.test"}};
}

// The resultData of a settings reply: a user with these lines (none: no list) and the setting.
inline Json data(const Json &lines, bool withSoftphone, const Json &settingRecord = setting()) {
    Json user = {{"userSeq", 7}, {"marvikPoint", 3500}, {"clazzInfo", "2학년 1반"}};
    if (!lines.is_null())
        user["userLineList"] = lines;
    if (withSoftphone)
        user["softphone"] = softphone();
    return {{"user", user}, {"setting", settingRecord}};
}

inline QByteArray text(const Json &json) {
    return QByteArray::fromStdString(json.dump());
}

} // namespace setting_replies
