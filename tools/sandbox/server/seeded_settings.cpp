/*
 * Serves the call-handling settings straight from the shared SeedData: GET handlers assemble
 * replies from the stored records, and PUT handlers change those records in place. A PUT for
 * absence, working hours or ringback first merges the body through mergeSettings, then recomputes
 * the derived titles, so that order matters. Later reads, including the combined callSetting
 * reply, see the result.
 */
#include "seeded_settings.h"

namespace marvik::sandbox {

using namespace seed_json;

namespace {

// Takes the body's values for keys the record already has, when their JSON type fits.
bool mergeSettings(Json &target, const Json &body) {
    // An empty object is accepted and changes nothing here, though the caller still recomputes its
    // derived fields.
    if (!body.is_object())
        return false;
    for (auto it = body.begin(); it != body.end(); ++it) {
        const auto t = target.find(it.key());
        // Unknown keys are skipped rather than refused, so a body can't add fields to the record.
        if (t == target.end())
            continue;
        // Null fits in both directions, so a field can be cleared and later filled with a value of
        // any type. The integer test is separate because the JSON library gives signed and
        // unsigned integers different types: a stored signed 5 and a parsed unsigned 7 still fit,
        // but 7.5 doesn't.
        const bool fits = t->is_null() || it->is_null() || t->type() == it->type() ||
                          (t->is_number_integer() && it->is_number_integer());
        if (!fits)
            return false;
    }
    // Writing starts only after every key has passed, so a refused body leaves the record
    // untouched.
    for (auto it = body.begin(); it != body.end(); ++it)
        if (target.contains(it.key()))
            target[it.key()] = *it;
    return true;
}

// Looks up the title for a sound number; the first entry with that number wins. With no entry, 0
// gives the direct-input label and any other number gives null. Matching entries must have a
// "title", since reading a missing key from a const JSON object is undefined.
Json soundTitle(const Json &sounds, qint64 seq) {
    for (const auto &snd : sounds)
        if (num(snd, "sound_seq") == seq)
            return snd["title"];
    return seq == 0 ? Json("직접 입력") : Json(nullptr);
}

} // namespace

// The routes keep a pointer to this object, so it must outlive them. All of them need a token by
// default, and none has a "{line}" segment, so the settings aren't kept per line.
void SeededSettings::addRoutes(SeededRoutes &routes) {
    routes.add("GET", "/call/setting", this, &SeededSettings::callSetting);
    routes.add("PUT", "/call/call-type-setting", this, &SeededSettings::callTypeSetting);
    routes.add("GET", "/call/absence-setting", this, &SeededSettings::getAbsence);
    routes.add("PUT", "/call/absence-setting", this, &SeededSettings::putAbsence);
    routes.add("GET", "/call/possible-setting", this, &SeededSettings::getPossible);
    routes.add("PUT", "/call/possible-setting", this, &SeededSettings::putPossible);
    routes.add("GET", "/call/coloring-setting", this, &SeededSettings::getColoring);
    routes.add("PUT", "/call/coloring-setting", this, &SeededSettings::putColoring);
    routes.add("GET", "/call/direct-input-preview", this, &SeededSettings::directInputPreview);
}

Reply SeededSettings::callSetting(SeededCall &) {
    const Json &p = m_data.settings["possible"];
    const Json &a = m_data.settings["absence"];
    const Json &k = m_data.settings["coloring"];
    Json setting = Json::object();
    setting["call_type"] = m_data.settings["call_type"];
    setting["call_possible"] =
        ordered(p, {"call_possible_enabled", "call_possible_start", "call_possible_end",
                    "call_possible_sound_seq", "call_possible_sound_seq_title", "call_possible_sound_title",
                    "call_possible_sun", "call_possible_mon", "call_possible_tue", "call_possible_wed",
                    "call_possible_thu", "call_possible_fri", "call_possible_sat"});
    setting["call_absence"] =
        ordered(a, {"call_absence_enabled", "call_absence_sound_seq", "call_absence_sound_seq_title",
                    "call_absence_sound_title", "call_absence_time", "call_absence_expired_time"});
    setting["call_forwarding"] = m_data.settings["forwarding"];
    // The coloring_text fields aren't listed here; getColoring returns them with the whole record.
    setting["coloring"] = ordered(k, {"coloring_enabled", "coloring_sound_gender", "coloring_sound_seq",
                                      "coloring_sound_seq_title", "coloring_sound_title"});
    setting["isClassTime"] = m_data.settings["isClassTime"];
    Json data = Json::object();
    data["user"] = m_data.userView();
    data["setting"] = setting;
    return m_data.ok(data);
}

Reply SeededSettings::callTypeSetting(SeededCall &c) {
    const QString type = c.request.queryValue(QStringLiteral("callType"));
    if (type != QLatin1String("T") && type != QLatin1String("F"))
        return m_data.fail(QStringLiteral("400"), QStringLiteral("통화 연결 방식이 올바르지 않습니다."));
    // The type is stored in both the settings and the account's user, and both must change
    // together or they would disagree.
    m_data.settings["call_type"] = s(type);
    m_data.account["user"]["callType"] = s(type);
    return m_data.ok();
}

Reply SeededSettings::getAbsence(SeededCall &) {
    Json data = Json::object();
    data["sound_list"] = m_data.settings["absence_sounds"];
    data["user"] = m_data.settings["absence"];
    return m_data.ok(data);
}

Reply SeededSettings::putAbsence(SeededCall &c) {
    // A reference into the shared settings, so the merge edits the stored record itself.
    Json &a = m_data.settings["absence"];
    if (!mergeSettings(a, parseBody(c.request)))
        return m_data.fail(QStringLiteral("400"), QStringLiteral("설정 값이 올바르지 않습니다."));
    // Derived after the merge, so a title sent by the client is overwritten by the one belonging
    // to the chosen sound.
    a["call_absence_sound_seq_title"] =
        soundTitle(m_data.settings["absence_sounds"], num(a, "call_absence_sound_seq"));
    // Recomputed on each accepted PUT, even one that leaves the absence fields alone; switching
    // absence off clears it to null.
    a["call_absence_expired_time"] = a.value("call_absence_enabled", false)
                                         ? Json(s(nowText(num(a, "call_absence_time"))))
                                         : Json(nullptr);
    return m_data.ok();
}

Reply SeededSettings::getPossible(SeededCall &) {
    Json data = Json::object();
    data["sound_list"] = m_data.settings["possible_sounds"];
    data["user"] = m_data.settings["possible"];
    data["guide_list"] = m_data.settings["guide_list"];
    return m_data.ok(data);
}

Reply SeededSettings::putPossible(SeededCall &c) {
    Json &p = m_data.settings["possible"];
    if (!mergeSettings(p, parseBody(c.request)))
        return m_data.fail(QStringLiteral("400"), QStringLiteral("설정 값이 올바르지 않습니다."));
    // As with absence, the title follows the merged sound number, whatever title the body carried.
    p["call_possible_sound_seq_title"] =
        soundTitle(m_data.settings["possible_sounds"], num(p, "call_possible_sound_seq"));
    return m_data.ok();
}

Reply SeededSettings::getColoring(SeededCall &) {
    Json data = Json::object();
    data["sound_list"] = m_data.settings["coloring_sounds"];
    data["text_list"] = m_data.settings["coloring_texts"];
    data["user"] = m_data.settings["coloring"];
    return m_data.ok(data);
}

Reply SeededSettings::putColoring(SeededCall &c) {
    Json &k = m_data.settings["coloring"];
    if (!mergeSettings(k, parseBody(c.request)))
        return m_data.fail(QStringLiteral("400"), QStringLiteral("설정 값이 올바르지 않습니다."));
    k["coloring_sound_seq_title"] =
        soundTitle(m_data.settings["coloring_sounds"], num(k, "coloring_sound_seq"));
    // The text list goes through the same lookup, so its entries are also matched by "sound_seq".
    const Json text = soundTitle(m_data.settings["coloring_texts"], num(k, "coloring_text_seq"));
    // Zero or less means no title here: for 0, soundTitle could return the direct-input label, and
    // this check stores null instead.
    k["coloring_text_title"] = num(k, "coloring_text_seq") > 0 ? text : Json(nullptr);
    return m_data.ok();
}

Reply SeededSettings::directInputPreview(SeededCall &c) {
    if (c.request.queryValue(QStringLiteral("title")).trimmed().isEmpty())
        return m_data.fail(QStringLiteral("400"), QStringLiteral("안내 문구를 입력하세요."));
    // The title is only checked for being blank and doesn't shape the address. If nextSeq() gives
    // 12, the path is /files/preview-12.wav, whose two segments send a GET to the file branch of
    // SeededService::handle.
    return m_data.ok(Json{{"url", "{base}/files/preview-" + std::to_string(m_data.nextSeq()) + ".wav"}});
}

} // namespace marvik::sandbox
