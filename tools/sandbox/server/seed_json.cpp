/*
 * Reads stored JSON rows without failing on absent or wrongly typed fields, and shapes them into
 * replies. The service's resources filter their rows first, pass each through a view built on
 * ordered(), and give the finished array to paged() last, because its totals are counted from the
 * array it receives. The code lookups, number check and time text serve the same handlers. No
 * function here changes the JSON it is given; each returns a new value.
 */
#include "seed_json.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace marvik::sandbox::seed_json {

Json loadSeed(const char *name) {
    QFile f(QStringLiteral(":/sandbox/seed/") + QLatin1String(name));
    // A seed that cannot be opened ends the process here, so no caller has to handle an absent
    // one. Text that is not valid JSON throws from parse(), unlike in parseBody().
    if (!f.open(QIODevice::ReadOnly))
        qFatal("sandbox seed %s is missing", name);
    return Json::parse(f.readAll().toStdString());
}

std::string s(const QString &v) {
    return v.toStdString();
}
QString q(const Json &v) {
    // Null, a number or an object gives an empty QString, so a caller cannot tell those from a
    // stored "".
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}
std::string str(const Json &obj, const char *key) {
    const auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}
qint64 num(const Json &obj, const char *key) {
    const auto it = obj.find(key);
    // A number stored as text, such as "101", or with a fraction, such as 101.0, reads as 0.
    // Handlers compare the result with ids directly, so a row without the key acts as id 0.
    return it != obj.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

namespace {

Json nameOf(const std::string &value, std::initializer_list<std::pair<const char *, const char *>> names) {
    for (const auto &[k, v] : names)
        if (value == k)
            return v;
    // An unknown code gives JSON null rather than the code itself, so a new code needs an entry in
    // its table before it shows a name.
    return nullptr;
}

} // namespace

Json sectionName(const std::string &v) {
    return nameOf(v, {{"PERSONAL", "개인"}, {"SCHOOL", "학교"}});
}
Json typeName(const std::string &v) {
    return nameOf(v, {{"STUDENT", "학생"}, {"GENERAL", "일반"}});
}
Json groupTypeName(const std::string &v) {
    return nameOf(v, {{"STUDENT", "학생"},
                      {"GUARDIAN1", "보호자1"},
                      {"GUARDIAN2", "보호자2"},
                      {"GENERAL", "일반"},
                      {"EMPTY", "미지정"}});
}
Json mobileTypeName(const std::string &v) {
    return nameOf(v, {{"MOBILE", "휴대폰"}, {"HOME", "집"}, {"COMPANY", "회사"}, {"ETC", "기타"}});
}

Json nullIfEmpty(const std::string &v) {
    return v.empty() ? Json(nullptr) : Json(v);
}

Json ordered(const Json &src, std::initializer_list<const char *> keys,
             std::initializer_list<const char *> ints, std::initializer_list<const char *> flags,
             std::initializer_list<const char *> lists) {
    // The key list and the default lists hold separate literals, so they are compared by content;
    // comparing the pointers could miss equal keys.
    auto in = [](std::initializer_list<const char *> set, const char *k) {
        return std::any_of(set.begin(), set.end(), [k](const char *x) { return std::strcmp(x, k) == 0; });
    };
    Json out = Json::object();
    for (const char *k : keys) {
        const auto it = src.find(k);
        // A stored null counts as absent: "callCount": null comes out as 0, not null. Keys of src
        // that are not listed, such as "_line", never reach the result, which keeps internal
        // fields out of replies.
        if (it != src.end() && !it->is_null())
            out[k] = *it;
        else if (in(ints, k))
            out[k] = 0;
        else if (in(flags, k))
            out[k] = false;
        else if (in(lists, k))
            out[k] = Json::array();
        else
            out[k] = nullptr;
    }
    return out;
}
Json callDataView(const Json &row) {
    return ordered(row, {"callSeq",           "clazzSeq",
                         "contactSeq",        "groupName",
                         "groupSection",      "groupSectionName",
                         "groupType",         "groupTypeName",
                         "contactName",       "contactType",
                         "contactTypeName",   "opponentNumber",
                         "contactMobileType", "contactMobileTypeName",
                         "contactNickname",   "callTime",
                         "callType",          "record",
                         "callCount",         "roomId",
                         "sttSumarization",   "contentType",
                         "recordTime",        "isRecordText",
                         "contactSection",    "contactSectionName",
                         "clazzName",         "contactTypeDisplayName",
                         "callContents"},
                   {"callSeq", "clazzSeq", "contactSeq", "callCount"}, {"isRecordText"});
}

Json messageDataView(const Json &row) {
    return ordered(row,
                   {"messageImageList",
                    "roomId",
                    "clazzSeq",
                    "contactSeq",
                    "messageSeq",
                    "groupName",
                    "groupSection",
                    "groupSectionName",
                    "groupType",
                    "groupTypeName",
                    "contactName",
                    "contactType",
                    "contactTypeName",
                    "clazzName",
                    "sendDate",
                    "messageType",
                    "messageRoomType",
                    "sendType",
                    "messageContent",
                    "opponentNumber",
                    "contactTypeDisplayName",
                    "contactMobileType",
                    "contactMobileTypeName",
                    "contactNickname",
                    "unreadCount",
                    "messageCount",
                    "groupId",
                    "groupCnt",
                    "messageTitle",
                    "recvInfoLst"},
                   {"clazzSeq", "contactSeq", "messageSeq", "unreadCount", "messageCount", "groupCnt"}, {},
                   {"messageImageList", "recvInfoLst"});
}

Page paged(const Json &all, const RecordedRequest &r) {
    // Text that is missing or not a number converts to 0, which the next lines turn into page 1
    // and size 100.
    qint64 page = r.queryValue(QStringLiteral("page")).toLongLong();
    qint64 size = r.queryValue(QStringLiteral("size")).toLongLong();
    page = page < 1 ? 1 : page;
    size = size < 1 ? 100 : size;
    Page p;
    p.totalElements = qint64(all.size());
    // Rounds up: 250 rows at size 100 give 349 / 100 = 3 pages. Page 3 then copies indexes 200 to
    // 249, stopping at totalElements. An empty list has 0 pages.
    p.totalPages = (p.totalElements + size - 1) / size;
    for (qint64 i = (page - 1) * size; i < page * size && i < p.totalElements; ++i)
        p.rows.push_back(all[size_t(i)]);
    // The >= also covers an empty list (1 >= 0) and a page past the end, so a client that reads
    // until last is set stops there.
    p.last = page >= p.totalPages;
    p.first = page == 1;
    return p;
}

Json parseBody(const RecordedRequest &r) {
    // The false turns parse exceptions off. Malformed text comes back as a discarded value and is
    // handed on as null, so callers need just one is_object() test.
    const Json body = Json::parse(r.body.toStdString(), nullptr, false);
    return body.is_discarded() ? Json() : body;
}

QString nowText(qint64 addMinutes) {
    // Local time with fixed-width fields from year to second, so comparing two such texts as
    // strings orders them by time; the history lists sort that way.
    return QDateTime::currentDateTime()
        .addSecs(addMinutes * 60)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool validNumber(const QString &n) {
    static const QString allowed = QStringLiteral("0123456789*#+");
    // The empty test is needed because all_of is true for an empty range. Separators are refused:
    // "12-34" fails on the hyphen.
    return !n.isEmpty() && std::all_of(n.begin(), n.end(), [](QChar c) { return allowed.contains(c); });
}

} // namespace marvik::sandbox::seed_json
