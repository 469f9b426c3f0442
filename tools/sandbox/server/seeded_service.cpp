#include "seeded_service.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace marvik::sandbox {

using Json = SeededService::Json;

namespace {

Json loadSeed(const char *name) {
    QFile f(QStringLiteral(":/sandbox/seed/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("sandbox seed %s is missing", name);
    return Json::parse(f.readAll().toStdString());
}

std::string s(const QString &v) {
    return v.toStdString();
}
QString q(const Json &v) {
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}
std::string str(const Json &obj, const char *key) {
    const auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}
qint64 num(const Json &obj, const char *key) {
    const auto it = obj.find(key);
    return it != obj.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

Json nameOf(const std::string &value, std::initializer_list<std::pair<const char *, const char *>> names) {
    for (const auto &[k, v] : names)
        if (value == k)
            return v;
    return nullptr;
}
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

// Copies the keys in the given order; ints default to 0, flags to false, lists to [], the rest null.
Json ordered(const Json &src, std::initializer_list<const char *> keys,
             std::initializer_list<const char *> ints = {}, std::initializer_list<const char *> flags = {},
             std::initializer_list<const char *> lists = {}) {
    auto in = [](std::initializer_list<const char *> set, const char *k) {
        return std::any_of(set.begin(), set.end(), [k](const char *x) { return std::strcmp(x, k) == 0; });
    };
    Json out = Json::object();
    for (const char *k : keys) {
        const auto it = src.find(k);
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

// One page (1-based) of a list: the rows, totalPages, totalElements, last, first.
struct Page {
    Json rows = Json::array();
    qint64 totalPages = 0;
    qint64 totalElements = 0;
    bool last = true;
    bool first = true;
};
Page paged(const Json &all, const RecordedRequest &r) {
    qint64 page = r.queryValue(QStringLiteral("page")).toLongLong();
    qint64 size = r.queryValue(QStringLiteral("size")).toLongLong();
    page = page < 1 ? 1 : page;
    size = size < 1 ? 100 : size;
    Page p;
    p.totalElements = qint64(all.size());
    p.totalPages = (p.totalElements + size - 1) / size;
    for (qint64 i = (page - 1) * size; i < page * size && i < p.totalElements; ++i)
        p.rows.push_back(all[size_t(i)]);
    p.last = page >= p.totalPages;
    p.first = page == 1;
    return p;
}

Json parseBody(const RecordedRequest &r) {
    const Json body = Json::parse(r.body.toStdString(), nullptr, false);
    return body.is_discarded() ? Json() : body;
}

QString nowText(qint64 addMinutes = 0) {
    return QDateTime::currentDateTime()
        .addSecs(addMinutes * 60)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool validNumber(const QString &n) {
    static const QString allowed = QStringLiteral("0123456789*#+");
    return !n.isEmpty() && std::all_of(n.begin(), n.end(), [](QChar c) { return allowed.contains(c); });
}

// A 440 Hz tone, 8 kHz mono 16-bit PCM: enough for players and downloads.
QByteArray toneWav(int ms) {
    const int rate = 8000;
    const int samples = qMax(1, rate * ms / 1000);
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * std::numbers::pi * 440 * i / rate)),
                                pcm.data() + 2 * i);
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    u32(36 + pcm.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(pcm.size());
    return wav + pcm;
}

Json generatedCalls(int count) {
    static const char *kinds[] = {"SEND", "RECV", "REJECT", "NOT_CONNECTED", "MISSED"};
    static const char *contacts[] = {"01023450002", "01034560001", "01023450012", "01034560002"};
    const QDate today = QDate::currentDate();
    Json calls = Json::array();
    for (int i = 0; i < count; ++i) {
        const int day = i / 7;
        const QDateTime at(today.addDays(-day), QTime(21 - (i % 7) * 2, 0, 0));
        Json call{{"_line", 101},
                  {"callSeq", 20000 + i},
                  {"opponentNumber",
                   i % 2 == 0 ? std::string(contacts[(i / 2) % 4])
                              : QStringLiteral("0109000%1").arg(i, 4, 10, QLatin1Char('0')).toStdString()},
                  {"callTime", at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString()},
                  {"callType", kinds[i % 5]},
                  {"callCount", i % 4 == 0 ? 2 : 1}};
        if (i % 10 == 1)
            call["sttSumarization"] = "상담 요약 " + std::to_string(i);
        calls.push_back(call);
    }
    return calls;
}

Json generatedConversations(int count) {
    static const char *contacts[] = {"01023450002", "01034560001", "01023450012", "01034560002"};
    const QDate today = QDate::currentDate();
    Json messages = Json::array();
    for (int i = 0; i < count; ++i) {
        const QDateTime at(today.addDays(-(i / 7)), QTime(21 - (i % 7) * 2, 10, 0));
        const bool group = i % 5 == 4, contactGroup = !group && i % 7 == 6;
        const std::string number =
            i % 10 == 0 && i / 10 < 4
                ? std::string(contacts[i / 10])
                : QStringLiteral("0108000%1").arg(i, 4, 10, QLatin1Char('0')).toStdString();
        Json m{{"_line", 101},
               {"_unread", i % 3 == 0},
               {"messageSeq", 50000 + i},
               {"roomId", "R-101-C-" + std::to_string(i)},
               {"opponentNumber", number},
               {"sendType", i % 2 ? "SEND" : "RECV"},
               {"sendDate", at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString()},
               {"messageType", "SMS"},
               {"messageRoomType", group          ? "GROUP"
                                   : contactGroup ? "CONTACT"
                                                  : "PERSONAL"},
               {"messageContent", "생성 문자 " + std::to_string(i)}};
        if (group || contactGroup) {
            m["groupId"] = "GEN-" + std::to_string(i);
            m["groupCnt"] = group ? 3 : 5;
        }
        messages.push_back(m);
    }
    return messages;
}

QByteArray picturePng() {
    QImage img(96, 96, QImage::Format_RGB32);
    img.fill(QColor(0x4a, 0x90, 0xd9));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

void addLineKinds(Json &account) {
    const Json kinds = loadSeed("line_kinds.json");
    for (const auto &line : kinds["lines"])
        account["user"]["userLineList"].push_back(line);
    for (auto it = kinds["sendNumberNotice"].begin(); it != kinds["sendNumberNotice"].end(); ++it)
        account["sendNumberNotice"][it.key()] = it.value();
}

// The numbers a line may send texts from: its own list when the seed gives one, else its
// numbers that are not ARS numbers.
Json messageNumbersOf(const Json &line, const Json &notice) {
    if (notice.contains("messageNumberList"))
        return notice["messageNumberList"];
    Json numbers = Json::array();
    for (const auto &n : line["sendNumberList"])
        if (str(n, "type") != "ARS")
            numbers.push_back(n);
    return numbers;
}

} // namespace

SeededService::SeededService(const SeedOptions &options) : m_options(options) {
    QByteArray account = QByteArray::fromStdString(loadSeed("account.json").dump());
    account.replace("{userId}", options.userId.toUtf8());
    m_account = Json::parse(account.toStdString());
    if (options.lineKinds)
        addLineKinds(m_account);
    m_contacts = loadSeed("contacts.json");
    m_calls = loadSeed("calls.json");
    if (options.generatedCalls > 0) {
        Json kept = Json::array();
        for (const auto &call : m_calls["calls"])
            if (num(call, "_line") != 101)
                kept.push_back(call);
        for (const auto &call : generatedCalls(options.generatedCalls))
            kept.push_back(call);
        m_calls["calls"] = kept;
    }
    m_messages = loadSeed("messages.json");
    if (options.generatedConversations > 0) {
        Json kept = Json::array();
        for (const auto &message : m_messages["messages"])
            if (num(message, "_line") != 101)
                kept.push_back(message);
        for (const auto &message : generatedConversations(options.generatedConversations))
            kept.push_back(message);
        m_messages["messages"] = kept;
    }
    m_settings = loadSeed("settings.json");
    addGeneratedRecords();
    addGeneratedAddressBook();
    addLongRoom();
    if (options.contactReservation)
        addContactReservation();
    buildRoutes();
}

void SeededService::addContactReservation() {
    const QDateTime at(QDate::currentDate().addDays(3), QTime(10, 0));
    m_messages["reservations"].push_back(
        {{"_line", 101},
         {"messageSeq", 703},
         {"roomId", "R-101-RSV-3"},
         {"opponentNumber", "01023450001"},
         {"sendType", "SEND"},
         {"sendDate", s(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))},
         {"messageType", "MMS"},
         {"messageRoomType", "CONTACT"},
         {"messageContent", "현장학습 안내입니다.\n\n●안내문.pdf"},
         {"messageImageList", Json::array({{{"filePath", "{base}/files/notice-703.pdf"},
                                            {"fileName", "안내문.pdf"},
                                            {"fileSize", 4},
                                            {"fileExtension", "pdf"}}})},
         {"groupId", "RSV-3"},
         {"groupCnt", 2},
         {"recvInfoLst", Json::array({"01023450001", "01023450011"})}});
    m_files.insert(QStringLiteral("notice-703.pdf"), QByteArray("%PDF"));
}

void SeededService::addLongRoom() {
    const QDate today = QDate::currentDate();
    for (int i = 0; i < m_options.longRoomMessages; ++i) {
        const QDateTime at(today.addDays(-(i / 8)), QTime(20 - (i % 8), 15, 0));
        m_messages["messages"].push_back({{"_line", 101},
                                          {"_unread", false},
                                          {"messageSeq", 60000 + i},
                                          {"roomId", "R-101-LONG"},
                                          {"opponentNumber", "01099990001"},
                                          {"sendType", i % 2 == 0 ? "RECV" : "SEND"},
                                          {"sendDate", s(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))},
                                          {"messageType", "SMS"},
                                          {"messageRoomType", "PERSONAL"},
                                          {"messageContent", "긴 대화 " + std::to_string(i)}});
    }
}

void SeededService::addGeneratedRecords() {
    const QDateTime start =
        QDateTime::fromString(QStringLiteral("2026-12-11 12:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (int i = 0; i < m_options.extraRecordings; ++i) {
        const qint64 seq = 9001 + i;
        m_calls["calls"].push_back(
            {{"_line", 101},
             {"callSeq", seq},
             {"opponentNumber", "0109000" + std::to_string(1000 + i % 9000)},
             {"callTime", s(start.addSecs(-60 * i * 7).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))},
             {"callType", i % 2 ? "SEND" : "RECV"},
             {"record", "{base}/files/record-" + std::to_string(seq) + ".wav"},
             {"recordTime", "00:01"},
             {"isRecordText", false},
             {"callCount", 1}});
    }
    if (m_options.transcriptLines <= 0)
        return;
    Json lines = Json::array();
    for (int i = 0; i < m_options.transcriptLines; ++i)
        lines.push_back({{"seq", i + 1},
                         {"callSeq", 501},
                         {"callTimeLine", i + 1},
                         {"callContents", "줄 " + std::to_string(i + 1)},
                         {"callContentsTime", std::to_string(i * 1000)},
                         {"callUserType", i % 2 ? "callee" : "caller"},
                         {"regDate", "2026-12-15 09:13:20"}});
    m_calls["transcripts"]["501"] = lines;
}

void SeededService::addGeneratedSchoolCards() {
    for (int i = 0; i < m_options.generatedSchoolContacts; ++i)
        m_contacts["contacts"].push_back(
            {{"_line", 101},
             {"_groups", Json::array({201})},
             {"clazzSeq", 8000 + i},
             {"contactSeq", 7000 + i},
             {"contactName", QStringLiteral("가학생 %1").arg(i + 1, 3, 10, QLatin1Char('0')).toStdString()},
             {"contactSection", "SCHOOL"},
             {"contactType", "STUDENT"},
             {"clazzName", "1학년 3반"},
             {"clazzGrade", "1"},
             {"clazzBan", "3"},
             {"isModify", false},
             {"numbers",
              Json::array({{{"contactMobile",
                             QStringLiteral("0108000%1").arg(i, 4, 10, QLatin1Char('0')).toStdString()},
                            {"groupType", "STUDENT"},
                            {"contactNickname", ""}}})}});
}

void SeededService::addGeneratedAddressBook() {
    const auto number = [](int i) {
        return QStringLiteral("0107000%1").arg(i, 4, 10, QLatin1Char('0')).toStdString();
    };
    for (int i = 0; i < m_options.generatedContacts; ++i) {
        Json groups = Json::array();
        if (i < m_options.generatedGroupSize)
            groups.push_back(207);
        m_contacts["contacts"].push_back(
            {{"_line", 101},
             {"_groups", groups},
             {"clazzSeq", 6000 + i},
             {"contactSeq", 5000 + i},
             {"contactName", QStringLiteral("홍길동 %1").arg(i + 1, 3, 10, QLatin1Char('0')).toStdString()},
             {"contactSection", "PERSONAL"},
             {"contactType", "GENERAL"},
             {"isModify", true},
             {"numbers", Json::array({{{"contactMobile", number(i)}, {"contactMobileType", "MOBILE"}}})}});
    }
    addGeneratedSchoolCards();
    if (m_options.generatedGroupSize > 0)
        m_contacts["groups"].push_back({{"_line", 101},
                                        {"groupSeq", 207},
                                        {"groupName", "생성 그룹"},
                                        {"groupSection", "PERSONAL"},
                                        {"groupType", "GENERAL"}});
    if (m_options.generatedContacts <= 0)
        return;
    const std::string busy = number(0);
    const QDate today = QDate::currentDate();
    for (int i = 0; i < m_options.busyContactRows; ++i) {
        const QDateTime at(today.addDays(-(i / 7)), QTime(21 - (i % 7) * 2, 30, 0));
        const std::string time = s(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        const bool sent = i % 4 < 2;
        if (i % 2 == 0) {
            Json call{{"_line", 101},
                      {"callSeq", 30000 + i},
                      {"opponentNumber", busy},
                      {"callTime", time},
                      {"callType", sent ? "SEND" : "RECV"},
                      {"callCount", 1}};
            if (i % 4 == 0) {
                call["record"] = "{base}/files/record-" + std::to_string(30000 + i) + ".wav";
                call["recordTime"] = "00:01";
                call["isRecordText"] = i % 8 == 0;
            }
            m_calls["calls"].push_back(call);
        } else {
            m_messages["messages"].push_back({{"_line", 101},
                                              {"_unread", false},
                                              {"messageSeq", 40000 + i},
                                              {"roomId", "R-101-" + busy},
                                              {"opponentNumber", busy},
                                              {"sendType", sent ? "SEND" : "RECV"},
                                              {"sendDate", time},
                                              {"messageType", "SMS"},
                                              {"messageRoomType", "PERSONAL"},
                                              {"messageContent", "최근 문자 " + std::to_string(i)}});
        }
    }
}

void SeededService::add(const char *method, const char *pattern, Handler handler, bool needsToken) {
    m_routes.append(
        {method, QString::fromLatin1(pattern).split(u'/', Qt::SkipEmptyParts), handler, needsToken});
}

void SeededService::buildRoutes() {
    add("POST", "/authorize/pc-user", &SeededService::login, false);
    add("GET", "/user/info", &SeededService::userInfo);
    add("GET", "/user/password-confirm", &SeededService::passwordConfirm);
    add("GET", "/user/pc-setting", &SeededService::getPcSetting);
    add("PUT", "/user/pc-setting", &SeededService::putPcSetting);
    add("GET", "/user/call-message-usage", &SeededService::usage);
    add("GET", "/user/send-number-search/{line}", &SeededService::sendNumberSearch);
    add("POST", "/user/send-number-modify/{line}", &SeededService::sendNumberModify);
    add("GET", "/app/version/windows", &SeededService::version, false);

    add("GET", "/call/setting", &SeededService::callSetting);
    add("PUT", "/call/call-type-setting", &SeededService::callTypeSetting);
    add("GET", "/call/absence-setting", &SeededService::getAbsence);
    add("PUT", "/call/absence-setting", &SeededService::putAbsence);
    add("GET", "/call/possible-setting", &SeededService::getPossible);
    add("PUT", "/call/possible-setting", &SeededService::putPossible);
    add("GET", "/call/coloring-setting", &SeededService::getColoring);
    add("PUT", "/call/coloring-setting", &SeededService::putColoring);
    add("GET", "/call/direct-input-preview", &SeededService::directInputPreview);
    add("GET", "/call/list/{line}", &SeededService::callList);
    add("GET", "/call/record-list/{line}", &SeededService::recordList);
    add("GET", "/call/record-list/{line}/{n}", &SeededService::recordList);
    add("GET", "/call/record-text-list", &SeededService::recordTextList);
    add("POST", "/call/phone-number-check", &SeededService::phoneNumberCheck);
    add("POST", "/call/internet-call-log-save", &SeededService::callLogSave);

    add("GET", "/contact/class-group-info/{line}", &SeededService::classGroupInfo);
    add("GET", "/contact/list/{line}", &SeededService::contactList);
    add("GET", "/contact/unregister/detail/{line}", &SeededService::unregisterDetail);
    add("GET", "/contact/detail/{line}/{n}", &SeededService::contactDetail);
    add("POST", "/contact/personal-general/{line}", &SeededService::addGeneral);
    add("POST", "/contact/personal-student/{line}", &SeededService::addStudent);
    add("PUT", "/contact/personal-general/{line}/{n}/{n}", &SeededService::modifyGeneral);
    add("PUT", "/contact/personal-student/{line}/{n}/{n}", &SeededService::modifyStudent);
    add("DELETE", "/contact/{line}", &SeededService::deleteContacts);
    add("GET", "/contact/group/{line}", &SeededService::groupList);
    add("POST", "/contact/group/{line}", &SeededService::groupAdd);
    add("PUT", "/contact/group/{line}/{n}", &SeededService::groupEdit);
    add("DELETE", "/contact/group/{line}", &SeededService::groupDelete);
    add("POST", "/contact/group-member/{line}", &SeededService::groupMemberAdd);
    add("DELETE", "/contact/group-member/{line}", &SeededService::groupMemberDelete);

    add("GET", "/message/unReadCount/{line}", &SeededService::unreadCount);
    add("GET", "/message/list/{line}", &SeededService::messageList);
    add("GET", "/message/detail/{line}", &SeededService::messageDetail);
    add("POST", "/message/roomId/{line}", &SeededService::roomId);
    add("POST", "/message/send", &SeededService::sendMessage);
    add("POST", "/message/reservation-cancel", &SeededService::reservationCancel);
    add("GET", "/message/reservation-list/{line}", &SeededService::reservationList);
    add("GET", "/message/receivers/{line}", &SeededService::receivers);
    add("GET", "/search/call-message-search/{line}", &SeededService::messageSearch);
}

Reply SeededService::handle(const RecordedRequest &request) {
    const QStringList segments = request.path.split(u'/', Qt::SkipEmptyParts);
    if (request.method == "GET" && segments.size() == 2 && segments[0] == QLatin1String("files")) {
        Call call{request, {}, 0};
        return file(call);
    }
    // The service web's own sounds and the call screens' picture ("/web/pc/img/callprofile.png").
    if (request.method == "GET" && request.path.startsWith(QLatin1String("/web/pc/"))) {
        Call call{request, {}, 0};
        return file(call);
    }
    for (const Route &route : std::as_const(m_routes)) {
        if (route.method != request.method || route.pattern.size() != segments.size())
            continue;
        Call call{request, {}, 0};
        bool match = true;
        bool lineSeen = false;
        for (qsizetype i = 0; i < segments.size() && match; ++i) {
            const QString &p = route.pattern[i];
            if (p == QLatin1String("{line}") || p == QLatin1String("{n}")) {
                bool isNumber = false;
                const qint64 v = segments[i].toLongLong(&isNumber);
                match = isNumber;
                if (p == QLatin1String("{line}")) {
                    call.line = v;
                    lineSeen = true;
                } else {
                    call.numbers.append(v);
                }
            } else {
                match = p == segments[i];
            }
        }
        if (!match)
            continue;
        if (route.needsToken) {
            const QByteArray auth = request.header("Authorization");
            if (!auth.startsWith("Bearer ") || !m_tokens.contains(QString::fromUtf8(auth.mid(7))))
                return fail(QStringLiteral("700"),
                            QStringLiteral("로그인 정보가 만료되었습니다.\n다시 로그인해 주세요."));
        }
        if (lineSeen && !lineExists(call.line))
            return fail(QStringLiteral("404"), QStringLiteral("회선 정보를 찾을 수 없습니다."));
        return (this->*route.handler)(call);
    }
    return Reply::envelope(QStringLiteral("404"), QStringLiteral("Not Found"), "null", 404);
}

Reply SeededService::ok(const Json &data) const {
    Json env = Json::object();
    env["resultCode"] = "000";
    env["resultMessage"] = "성공";
    env["resultData"] = data;
    QByteArray body = QByteArray::fromStdString(env.dump());
    body.replace("{base}", m_base.toUtf8());
    return Reply::json(body);
}

Reply SeededService::fail(const QString &code, const QString &message) const {
    return Reply::envelope(code, message);
}

bool SeededService::lineExists(qint64 line) const {
    for (const auto &l : m_account["user"]["userLineList"])
        if (num(l, "userLineSeq") == line)
            return true;
    return false;
}

Json *SeededService::lineRecord(qint64 line) {
    for (auto &l : m_account["user"]["userLineList"])
        if (num(l, "userLineSeq") == line)
            return &l;
    return nullptr;
}

const Json *SeededService::contactByNumber(qint64 line, const std::string &number) const {
    for (const auto &c : m_contacts["contacts"]) {
        if (num(c, "_line") != line)
            continue;
        for (const auto &n : c["numbers"])
            if (str(n, "contactMobile") == number)
                return &c;
    }
    return nullptr;
}

QString SeededService::roomFor(qint64 line, const QString &number) const {
    for (const auto &m : m_messages["messages"])
        if (num(m, "_line") == line && str(m, "messageRoomType") == "PERSONAL" &&
            q(m["opponentNumber"]) == number)
            return q(m["roomId"]);
    return {};
}

Json SeededService::contactNumberView(const Json &contact, const Json &number) const {
    const std::string section = str(contact, "contactSection");
    const std::string type = str(contact, "contactType");
    const qint64 line = num(contact, "_line");
    qint64 groupSeq = 0;
    Json groupName = nullptr;
    std::string groupType = "EMPTY";
    if (!contact["_groups"].empty()) {
        groupSeq = contact["_groups"][0].get<qint64>();
        for (const auto &g : m_contacts["groups"])
            if (num(g, "groupSeq") == groupSeq) {
                groupName = g["groupName"];
                groupType = str(g, "groupType");
            }
    }
    if (type == "STUDENT")
        groupType = str(number, "groupType");
    const std::string mobileType = str(number, "contactMobileType");
    const std::string mobile = str(number, "contactMobile");
    Json v = Json::object();
    v["contactSeq"] = num(contact, "contactSeq");
    v["groupSeq"] = groupSeq;
    v["groupSection"] = section;
    v["groupSectionName"] = sectionName(section);
    v["groupType"] = groupType;
    v["groupTypeName"] = groupTypeName(groupType);
    v["contactMobileType"] = nullIfEmpty(mobileType);
    v["contactMobileTypeName"] = mobileTypeName(mobileType);
    v["contactMobile"] = mobile;
    v["contactTypeDisplayName"] =
        type == "STUDENT" ? groupTypeName(str(number, "groupType")) : mobileTypeName(mobileType);
    v["contactNickname"] = nullIfEmpty(str(number, "contactNickname"));
    v["roomId"] = nullIfEmpty(s(roomFor(line, QString::fromStdString(mobile))));
    v["contactName"] = contact["contactName"];
    v["clazzSeq"] = num(contact, "clazzSeq");
    v["groupName"] = groupName;
    v["contactType"] = type;
    v["contactTypeName"] = typeName(type);
    return v;
}

Json SeededService::cardView(const Json &contact) const {
    Json numbers = Json::array();
    for (const auto &n : contact["numbers"])
        numbers.push_back(contactNumberView(contact, n));
    const Json first = numbers.empty() ? Json::object() : numbers[0];
    auto pick = [&first](const char *k) { return first.contains(k) ? first[k] : Json(nullptr); };
    const std::string section = str(contact, "contactSection");
    const std::string type = str(contact, "contactType");
    Json v = Json::object();
    v["clazzSeq"] = num(contact, "clazzSeq");
    v["contactName"] = contact["contactName"];
    v["contactSection"] = section;
    v["contactSectionName"] = sectionName(section);
    v["contactType"] = type;
    v["contactTypeName"] = typeName(type);
    v["clazzName"] = contact.value("clazzName", Json(nullptr));
    v["clazzGrade"] = contact.value("clazzGrade", Json(nullptr));
    v["clazzBan"] = contact.value("clazzBan", Json(nullptr));
    v["isModify"] = contact.value("isModify", false);
    v["contactMobileList"] = numbers;
    v["contactSeq"] = num(contact, "contactSeq");
    for (const char *k :
         {"groupName", "groupSection", "groupSectionName", "groupType", "groupTypeName", "contactNickname",
          "contactMobile", "contactMobileType", "contactMobileTypeName", "contactTypeDisplayName", "roomId"})
        v[k] = pick(k);
    return v;
}

Json SeededService::withPartyFields(Json row, qint64 line) const {
    const std::string number = str(row, "opponentNumber");
    if (const Json *c = contactByNumber(line, number)) {
        for (const auto &n : (*c)["numbers"]) {
            if (str(n, "contactMobile") != number)
                continue;
            const Json v = contactNumberView(*c, n);
            for (const char *k :
                 {"contactSeq", "clazzSeq", "groupName", "groupSection", "groupSectionName", "groupType",
                  "groupTypeName", "contactName", "contactType", "contactTypeName", "contactMobileType",
                  "contactMobileTypeName", "contactNickname", "contactTypeDisplayName"})
                if (!row.contains(k))
                    row[k] = v[k];
        }
        row["contactSection"] = (*c)["contactSection"];
        row["contactSectionName"] = sectionName(str(*c, "contactSection"));
        row["clazzName"] = c->value("clazzName", Json(nullptr));
    }
    if (!row.contains("roomId"))
        row["roomId"] = nullIfEmpty(s(roomFor(line, QString::fromStdString(number))));
    return row;
}

Json SeededService::userView() const {
    Json user = m_account["user"];
    Json sp = Json::object();
    sp["uuid"] = "sandbox-" + s(m_options.sipNumber);
    sp["softphone_number"] = s(m_options.sipNumber);
    sp["softphone_password"] = s(m_options.sipPassword);
    sp["wss_url"] = s(m_options.sipWssUrl);
    sp["sip_uri"] = s(m_options.sipDomain);
    // The SIP account sits between personalSchool and marvikPoint, as the record lists it.
    Json out = Json::object();
    for (auto it = user.begin(); it != user.end(); ++it) {
        if (it.key() == "marvikPoint")
            out["softphone"] = sp;
        out[it.key()] = it.value();
    }
    return out;
}

// ---- sign-in, account and version ----

Reply SeededService::login(Call &c) {
    const QString id = c.request.queryValue(QStringLiteral("loginId"));
    const QString pw = c.request.queryValue(QStringLiteral("loginPw"));
    if (id != m_options.userId || pw != m_options.password)
        return fail(QStringLiteral("401"), QStringLiteral("아이디 또는 비밀번호가 일치하지 않습니다."));
    QByteArray raw(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), raw.size() / 4);
    m_lastToken = QString::fromLatin1(raw.toHex());
    m_tokens.insert(m_lastToken);
    Json data = Json::object();
    data["user"] = userView();
    data["token"] = s(m_lastToken);
    data["integrateId"] = m_account["integrateId"];
    data["integrateName"] = m_account["integrateName"];
    return ok(data);
}

Reply SeededService::userInfo(Call &c) {
    Json data = Json::object();
    data["user"] = userView();
    data["token"] = c.request.header("Authorization").mid(7).toStdString();
    data["integrateId"] = m_account["integrateId"];
    data["integrateName"] = m_account["integrateName"];
    return ok(data);
}

Reply SeededService::passwordConfirm(Call &c) {
    if (c.request.queryValue(QStringLiteral("userPw")) != m_options.password)
        return fail(QStringLiteral("401"), QStringLiteral("비밀번호가 일치하지 않습니다."));
    return ok();
}

Reply SeededService::getPcSetting(Call &) {
    return ok(m_account["pcSetting"]);
}

Reply SeededService::putPcSetting(Call &c) {
    bool okDial = false, okStandby = false;
    const qint64 dial = c.request.queryValue(QStringLiteral("dialTimeout")).toLongLong(&okDial);
    const qint64 standby = c.request.queryValue(QStringLiteral("standbyTime")).toLongLong(&okStandby);
    if (!okDial || !okStandby || dial < 0 || standby < 0)
        return fail(QStringLiteral("400"), QStringLiteral("설정 값이 올바르지 않습니다."));
    m_account["pcSetting"] = {{"dialTimeout", dial}, {"standbyTime", standby}};
    return ok(m_account["pcSetting"]);
}

Reply SeededService::usage(Call &c) {
    const QString month = c.request.queryValue(QStringLiteral("useDate"));
    if (month.size() != 6 || !std::all_of(month.begin(), month.end(), [](QChar ch) { return ch.isDigit(); }))
        return fail(QStringLiteral("400"), QStringLiteral("조회 월이 올바르지 않습니다."));
    return ok(usageOfMonth(month));
}

Json SeededService::usageOfMonth(const QString &month) const {
    const QDate today = QDate::currentDate();
    if (month == today.toString(QStringLiteral("yyyyMM")))
        return m_account["usage"];
    if (month == today.addMonths(-1).toString(QStringLiteral("yyyyMM")))
        return m_account["usagePreviousMonth"];
    // A month without data: a readable record with no allowances and no rows.
    return {{"schoolFree", Json::object()},
            {"personalFree", Json::object()},
            {"limitData", Json::object()},
            {"usage", Json::array()},
            {"unLimit", false}};
}

Reply SeededService::sendNumberSearch(Call &c) {
    const Json &line = *lineRecord(c.line);
    const Json &notice = m_account["sendNumberNotice"][std::to_string(c.line)];
    Json data = Json::object();
    data["baseSendNumber"] = line["baseSendNumber"];
    data["baseMessageNumber"] = line["baseMessageNumber"];
    data["isSendNumberNoticeMessageSend"] = notice["isSendNumberNoticeMessageSend"];
    data["sendNumberNoticeMessageSendContent"] = notice["sendNumberNoticeMessageSendContent"];
    data["sendNumberList"] = line["sendNumberList"];
    data["messageNumberList"] = messageNumbersOf(line, notice);
    return ok(data);
}

Reply SeededService::sendNumberModify(Call &c) {
    Json &line = *lineRecord(c.line);
    Json &notice = m_account["sendNumberNotice"][std::to_string(c.line)];
    const std::string base = s(c.request.queryValue(QStringLiteral("baseSendNumber")));
    const std::string message = s(c.request.queryValue(QStringLiteral("baseMessageNumber")));
    const QString autoSend = c.request.queryValue(QStringLiteral("isSendNumberAutoSend"));
    // An ARS line sends its texts from the number its calls show.
    const bool arsLine = line.value("isArs", false) == true;
    bool baseKnown = false, messageKnown = false;
    for (const auto &n : line["sendNumberList"]) {
        baseKnown |= str(n, "sendNumber") == base;
        messageKnown |= arsLine && str(n, "sendNumber") == message;
    }
    for (const auto &n : messageNumbersOf(line, notice))
        messageKnown |= str(n, "sendNumber") == message;
    if (!baseKnown || !messageKnown ||
        (autoSend != QLatin1String("true") && autoSend != QLatin1String("false")))
        return fail(QStringLiteral("400"), QStringLiteral("발신번호 설정이 올바르지 않습니다."));
    line["baseSendNumber"] = base;
    line["baseMessageNumber"] = message;
    notice["isSendNumberNoticeMessageSend"] = autoSend == QLatin1String("true");
    notice["sendNumberNoticeMessageSendContent"] = s(c.request.queryValue(QStringLiteral("autoSendContent")));
    return ok();
}

Reply SeededService::version(Call &) {
    return ok(m_account["version"]);
}

// ---- call-handling settings ----

Reply SeededService::callSetting(Call &) {
    const Json &p = m_settings["possible"];
    const Json &a = m_settings["absence"];
    const Json &k = m_settings["coloring"];
    Json setting = Json::object();
    setting["call_type"] = m_settings["call_type"];
    setting["call_possible"] =
        ordered(p, {"call_possible_enabled", "call_possible_start", "call_possible_end",
                    "call_possible_sound_seq", "call_possible_sound_seq_title", "call_possible_sound_title",
                    "call_possible_sun", "call_possible_mon", "call_possible_tue", "call_possible_wed",
                    "call_possible_thu", "call_possible_fri", "call_possible_sat"});
    setting["call_absence"] =
        ordered(a, {"call_absence_enabled", "call_absence_sound_seq", "call_absence_sound_seq_title",
                    "call_absence_sound_title", "call_absence_time", "call_absence_expired_time"});
    setting["call_forwarding"] = m_settings["forwarding"];
    setting["coloring"] = ordered(k, {"coloring_enabled", "coloring_sound_gender", "coloring_sound_seq",
                                      "coloring_sound_seq_title", "coloring_sound_title"});
    setting["isClassTime"] = m_settings["isClassTime"];
    Json data = Json::object();
    data["user"] = userView();
    data["setting"] = setting;
    return ok(data);
}

Reply SeededService::callTypeSetting(Call &c) {
    const QString type = c.request.queryValue(QStringLiteral("callType"));
    if (type != QLatin1String("T") && type != QLatin1String("F"))
        return fail(QStringLiteral("400"), QStringLiteral("통화 연결 방식이 올바르지 않습니다."));
    m_settings["call_type"] = s(type);
    m_account["user"]["callType"] = s(type);
    return ok();
}

namespace {

// Takes the body's values for keys the record already has, when their JSON type fits.
bool mergeSettings(Json &target, const Json &body) {
    if (!body.is_object())
        return false;
    for (auto it = body.begin(); it != body.end(); ++it) {
        const auto t = target.find(it.key());
        if (t == target.end())
            continue;
        const bool fits = t->is_null() || it->is_null() || t->type() == it->type() ||
                          (t->is_number_integer() && it->is_number_integer());
        if (!fits)
            return false;
    }
    for (auto it = body.begin(); it != body.end(); ++it)
        if (target.contains(it.key()))
            target[it.key()] = *it;
    return true;
}

Json soundTitle(const Json &sounds, qint64 seq) {
    for (const auto &snd : sounds)
        if (num(snd, "sound_seq") == seq)
            return snd["title"];
    return seq == 0 ? Json("직접 입력") : Json(nullptr);
}

} // namespace

Reply SeededService::getAbsence(Call &) {
    Json data = Json::object();
    data["sound_list"] = m_settings["absence_sounds"];
    data["user"] = m_settings["absence"];
    return ok(data);
}

Reply SeededService::putAbsence(Call &c) {
    Json &a = m_settings["absence"];
    if (!mergeSettings(a, parseBody(c.request)))
        return fail(QStringLiteral("400"), QStringLiteral("설정 값이 올바르지 않습니다."));
    a["call_absence_sound_seq_title"] =
        soundTitle(m_settings["absence_sounds"], num(a, "call_absence_sound_seq"));
    a["call_absence_expired_time"] = a.value("call_absence_enabled", false)
                                         ? Json(s(nowText(num(a, "call_absence_time"))))
                                         : Json(nullptr);
    return ok();
}

Reply SeededService::getPossible(Call &) {
    Json data = Json::object();
    data["sound_list"] = m_settings["possible_sounds"];
    data["user"] = m_settings["possible"];
    data["guide_list"] = m_settings["guide_list"];
    return ok(data);
}

Reply SeededService::putPossible(Call &c) {
    Json &p = m_settings["possible"];
    if (!mergeSettings(p, parseBody(c.request)))
        return fail(QStringLiteral("400"), QStringLiteral("설정 값이 올바르지 않습니다."));
    p["call_possible_sound_seq_title"] =
        soundTitle(m_settings["possible_sounds"], num(p, "call_possible_sound_seq"));
    return ok();
}

Reply SeededService::getColoring(Call &) {
    Json data = Json::object();
    data["sound_list"] = m_settings["coloring_sounds"];
    data["text_list"] = m_settings["coloring_texts"];
    data["user"] = m_settings["coloring"];
    return ok(data);
}

Reply SeededService::putColoring(Call &c) {
    Json &k = m_settings["coloring"];
    if (!mergeSettings(k, parseBody(c.request)))
        return fail(QStringLiteral("400"), QStringLiteral("설정 값이 올바르지 않습니다."));
    k["coloring_sound_seq_title"] = soundTitle(m_settings["coloring_sounds"], num(k, "coloring_sound_seq"));
    const Json text = soundTitle(m_settings["coloring_texts"], num(k, "coloring_text_seq"));
    k["coloring_text_title"] = num(k, "coloring_text_seq") > 0 ? text : Json(nullptr);
    return ok();
}

Reply SeededService::directInputPreview(Call &c) {
    if (c.request.queryValue(QStringLiteral("title")).trimmed().isEmpty())
        return fail(QStringLiteral("400"), QStringLiteral("안내 문구를 입력하세요."));
    return ok(Json{{"url", "{base}/files/preview-" + std::to_string(nextSeq()) + ".wav"}});
}

// ---- calls ----

Reply SeededService::callList(Call &c) {
    const std::string type = s(c.request.queryValue(QStringLiteral("callType")));
    Json rows = Json::array();
    for (const auto &call : m_calls["calls"])
        if (num(call, "_line") == c.line && (type.empty() || str(call, "callType") == type))
            rows.push_back(callDataView(withPartyFields(call, c.line)));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json &a, const Json &b) { return str(a, "callTime") > str(b, "callTime"); });
    const Page p = paged(rows, c.request);
    return ok(Json{{"content", p.rows}, {"totalPages", p.totalPages}});
}

Reply SeededService::recordList(Call &c) {
    const qint64 contactSeq = c.numbers.value(0, 0);
    Json rows = Json::array();
    for (const auto &call : m_calls["calls"]) {
        if (num(call, "_line") != c.line || !call.contains("record"))
            continue;
        const Json row = callDataView(withPartyFields(call, c.line));
        if (contactSeq == 0 || num(row, "contactSeq") == contactSeq)
            rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json &a, const Json &b) { return str(a, "callTime") > str(b, "callTime"); });
    const Page p = paged(rows, c.request);
    return ok(Json{{"content", p.rows}, {"totalPages", p.totalPages}});
}

Reply SeededService::recordTextList(Call &c) {
    const std::string callSeq = s(c.request.queryValue(QStringLiteral("callSeq")));
    const Json lines = m_calls["transcripts"].value(callSeq, Json::array());
    const Page p = paged(lines, c.request);
    return ok(Json{{"content", p.rows}, {"totalPages", p.totalPages}});
}

Reply SeededService::phoneNumberCheck(Call &c) {
    const Json body = parseBody(c.request);
    const QString caller = body.is_object() ? q(body.value("callerNumber", Json())) : QString();
    const QString callee = body.is_object() ? q(body.value("calleeNumber", Json())) : QString();
    qint64 line = 0;
    for (const auto &l : m_account["user"]["userLineList"])
        if (q(l["lineNumber"]) == caller)
            line = num(l, "userLineSeq");
    if (line == 0)
        return fail(QStringLiteral("400"), QStringLiteral("발신 회선 정보가 올바르지 않습니다."));
    if (!validNumber(callee))
        return fail(QStringLiteral("400"), QStringLiteral("연락할 전화번호를 확인하세요."));
    m_calls["calls"].push_back({{"_line", line},
                                {"callSeq", nextSeq()},
                                {"opponentNumber", s(callee)},
                                {"callTime", s(nowText())},
                                {"callType", "SEND"},
                                {"callCount", 1}});
    return ok();
}

Reply SeededService::callLogSave(Call &) {
    return ok();
}

// ---- contacts and groups ----

Reply SeededService::classGroupInfo(Call &c) {
    const std::string number = s(c.request.queryValue(QStringLiteral("phoneNumber")));
    if (const Json *contact = contactByNumber(c.line, number))
        for (const auto &n : (*contact)["numbers"])
            if (str(n, "contactMobile") == number)
                return ok(contactNumberView(*contact, n));
    return ok(nullptr);
}

Reply SeededService::contactList(Call &c) {
    const QString keyword = c.request.queryValue(QStringLiteral("keyword")).trimmed();
    const bool byGroup = c.request.hasQuery(QStringLiteral("groupSeq"));
    const qint64 groupSeq = c.request.queryValue(QStringLiteral("groupSeq")).toLongLong();
    bool emptyGroup = false;
    for (const auto &g : m_contacts["groups"])
        if (num(g, "groupSeq") == groupSeq && str(g, "groupType") == "EMPTY")
            emptyGroup = true;
    Json rows = Json::array();
    for (const auto &contact : m_contacts["contacts"]) {
        if (num(contact, "_line") != c.line)
            continue;
        if (byGroup && groupSeq != 0 && groupSeq != -1) {
            const Json &groups = contact["_groups"];
            const bool member = std::find(groups.begin(), groups.end(), Json(groupSeq)) != groups.end();
            if (emptyGroup ? !groups.empty() : !member)
                continue;
        }
        if (!keyword.isEmpty()) {
            bool hit = q(contact["contactName"]).contains(keyword, Qt::CaseInsensitive);
            for (const auto &n : contact["numbers"])
                hit |= q(n["contactMobile"]).contains(keyword);
            if (!hit)
                continue;
        }
        rows.push_back(cardView(contact));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
        return QString::localeAwareCompare(q(a["contactName"]), q(b["contactName"])) < 0;
    });
    const Page p = paged(rows, c.request);
    return ok(Json{{"content", p.rows},
                   {"totalPages", p.totalPages},
                   {"totalElements", p.totalElements},
                   {"last", p.last}});
}

namespace {

// The recent calls and messages with one of the numbers, newest first, as activity rows.
Json activityRows(const Json &calls, const Json &messages, qint64 line, const QStringList &numbers) {
    Json rows = Json::array();
    for (const auto &call : calls)
        if (num(call, "_line") == line && numbers.contains(q(call["opponentNumber"]))) {
            Json row = call;
            row["contentType"] = "CALL";
            rows.push_back(row);
        }
    for (const auto &m : messages)
        if (num(m, "_line") == line && str(m, "messageRoomType") == "PERSONAL" &&
            numbers.contains(q(m["opponentNumber"]))) {
            rows.push_back({{"callSeq", num(m, "messageSeq")},
                            {"opponentNumber", m["opponentNumber"]},
                            {"callTime", m["sendDate"]},
                            {"callType", m["sendType"]},
                            {"roomId", m["roomId"]},
                            {"contentType", "MESSAGE"},
                            {"callContents", m["messageContent"]}});
        }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json &a, const Json &b) { return str(a, "callTime") > str(b, "callTime"); });
    return rows;
}

} // namespace

Reply SeededService::unregisterDetail(Call &c) {
    const QString number = c.request.queryValue(QStringLiteral("phoneNumber"));
    Json rows = Json::array();
    for (const auto &r : activityRows(m_calls["calls"], m_messages["messages"], c.line, {number}))
        rows.push_back(callDataView(withPartyFields(r, c.line)));
    const Page p = paged(rows, c.request);
    Json mobile = Json::object();
    mobile["contactSeq"] = 0;
    mobile["groupSeq"] = 0;
    mobile["contactMobile"] = s(number);
    mobile["roomId"] = nullIfEmpty(s(roomFor(c.line, number)));
    mobile["clazzSeq"] = 0;
    Json card = Json::object();
    card["clazzSeq"] = 0;
    card["contactName"] = nullptr;
    card["isModify"] = false;
    card["contactMobileList"] = Json::array({mobile});
    card["contactSeq"] = 0;
    card["contactMobile"] = s(number);
    card["roomId"] = mobile["roomId"];
    card["contactCallList"] = {{"content", p.rows}, {"totalPages", p.totalPages}};
    return ok(card);
}

Reply SeededService::contactDetail(Call &c) {
    const qint64 contactSeq = c.numbers.value(0);
    for (const auto &contact : m_contacts["contacts"]) {
        if (num(contact, "_line") != c.line || num(contact, "contactSeq") != contactSeq)
            continue;
        QStringList numbers;
        for (const auto &n : contact["numbers"])
            numbers.append(q(n["contactMobile"]));
        Json rows = Json::array();
        for (const auto &r : activityRows(m_calls["calls"], m_messages["messages"], c.line, numbers))
            rows.push_back(callDataView(withPartyFields(r, c.line)));
        const Page p = paged(rows, c.request);
        Json card = cardView(contact);
        card["contactCallList"] = {{"content", p.rows}, {"totalPages", p.totalPages}};
        return ok(card);
    }
    return fail(QStringLiteral("404"), QStringLiteral("연락처를 찾을 수 없습니다."));
}

namespace {

Json numbersFromQuery(const RecordedRequest &r, bool student) {
    Json numbers = Json::array();
    auto add = [&](const char *key, Json extra) {
        const QString v = r.queryValue(QLatin1String(key)).trimmed();
        if (v.isEmpty())
            return;
        extra["contactMobile"] = s(v);
        numbers.push_back(extra);
    };
    if (student) {
        add("contactMobile", {{"groupType", "STUDENT"}, {"contactNickname", ""}});
        add("guardian1Mobile", {{"groupType", "GUARDIAN1"},
                                {"contactNickname", s(r.queryValue(QStringLiteral("guardian1NickName")))}});
        add("guardian2Mobile", {{"groupType", "GUARDIAN2"},
                                {"contactNickname", s(r.queryValue(QStringLiteral("guardian2NickName")))}});
    } else {
        add("contactMobile", {{"contactMobileType", "MOBILE"}});
        add("homeMobile", {{"contactMobileType", "HOME"}});
        add("companyMobile", {{"contactMobileType", "COMPANY"}});
        add("etcMobile", {{"contactMobileType", "ETC"}});
    }
    return numbers;
}

bool numbersValid(const Json &numbers) {
    return !numbers.empty() && std::all_of(numbers.begin(), numbers.end(),
                                           [](const Json &n) { return validNumber(q(n["contactMobile"])); });
}

} // namespace

namespace {

Json *editableGroup(Json &groups, qint64 line, qint64 seq) {
    for (auto &g : groups)
        if (num(g, "_line") == line && num(g, "groupSeq") == seq && str(g, "groupSection") == "PERSONAL" &&
            str(g, "groupType") == "GENERAL")
            return &g;
    return nullptr;
}

} // namespace

Reply SeededService::addGeneral(Call &c) {
    const QString name = c.request.queryValue(QStringLiteral("contactName")).trimmed();
    const Json numbers = numbersFromQuery(c.request, false);
    if (name.isEmpty())
        return fail(QStringLiteral("400"), QStringLiteral("이름을 입력하세요."));
    if (!numbersValid(numbers))
        return fail(QStringLiteral("400"), QStringLiteral("전화번호를 확인하세요."));
    Json groups = Json::array();
    if (c.request.hasQuery(QStringLiteral("groupSeq"))) {
        const qint64 groupSeq = c.request.queryValue(QStringLiteral("groupSeq")).toLongLong();
        if (!editableGroup(m_contacts["groups"], c.line, groupSeq))
            return fail(QStringLiteral("400"), QStringLiteral("선택할 수 없는 그룹입니다."));
        groups.push_back(groupSeq);
    }
    m_contacts["contacts"].push_back({{"_line", c.line},
                                      {"_groups", groups},
                                      {"clazzSeq", nextSeq()},
                                      {"contactSeq", nextSeq()},
                                      {"contactName", s(name)},
                                      {"contactSection", "PERSONAL"},
                                      {"contactType", "GENERAL"},
                                      {"isModify", true},
                                      {"numbers", numbers}});
    return ok();
}

Reply SeededService::addStudent(Call &c) {
    const QString name = c.request.queryValue(QStringLiteral("contactName")).trimmed();
    const Json numbers = numbersFromQuery(c.request, true);
    const QString section = c.request.queryValue(QStringLiteral("groupSection"));
    if (name.isEmpty())
        return fail(QStringLiteral("400"), QStringLiteral("이름을 입력하세요."));
    if (!numbersValid(numbers))
        return fail(QStringLiteral("400"), QStringLiteral("전화번호를 확인하세요."));
    if (section != QLatin1String("SCHOOL") && section != QLatin1String("PERSONAL"))
        return fail(QStringLiteral("400"), QStringLiteral("연락처 구분이 올바르지 않습니다."));
    m_contacts["contacts"].push_back({{"_line", c.line},
                                      {"_groups", Json::array()},
                                      {"clazzSeq", nextSeq()},
                                      {"contactSeq", nextSeq()},
                                      {"contactName", s(name)},
                                      {"contactSection", s(section)},
                                      {"contactType", "STUDENT"},
                                      {"isModify", true},
                                      {"numbers", numbers}});
    return ok();
}

Reply SeededService::modifyGeneral(Call &c) {
    return modifyContact(c, false);
}

Reply SeededService::modifyStudent(Call &c) {
    return modifyContact(c, true);
}

Reply SeededService::modifyContact(Call &c, bool student) {
    for (auto &contact : m_contacts["contacts"]) {
        if (num(contact, "_line") != c.line || num(contact, "clazzSeq") != c.numbers[0] ||
            num(contact, "contactSeq") != c.numbers[1])
            continue;
        if (!contact.value("isModify", false) ||
            str(contact, "contactType") != (student ? "STUDENT" : "GENERAL"))
            return fail(QStringLiteral("403"), QStringLiteral("수정할 수 없는 연락처입니다."));
        const QString name = c.request.queryValue(QStringLiteral("contactName")).trimmed();
        const Json numbers = numbersFromQuery(c.request, student);
        if (name.isEmpty() || !numbersValid(numbers))
            return fail(QStringLiteral("400"), QStringLiteral("이름과 전화번호를 확인하세요."));
        contact["contactName"] = s(name);
        contact["numbers"] = numbers;
        if (!student) {
            const bool grouped = c.request.hasQuery(QStringLiteral("groupSeq"));
            const qint64 groupSeq = c.request.queryValue(QStringLiteral("groupSeq")).toLongLong();
            if (grouped && !editableGroup(m_contacts["groups"], c.line, groupSeq))
                return fail(QStringLiteral("400"), QStringLiteral("선택할 수 없는 그룹입니다."));
            contact["_groups"] = grouped ? Json::array({groupSeq}) : Json::array();
        }
        return ok(Json{{"contactSeq", num(contact, "contactSeq")}});
    }
    return fail(QStringLiteral("404"), QStringLiteral("연락처를 찾을 수 없습니다."));
}

namespace {

QList<qint64> intList(const Json &body, const char *key, bool &valid) {
    QList<qint64> out;
    valid = body.is_object() && body.contains(key) && body[key].is_array();
    if (!valid)
        return out;
    for (const auto &v : body[key]) {
        if (!v.is_number_integer()) {
            valid = false;
            return {};
        }
        out.append(v.get<qint64>());
    }
    return out;
}

} // namespace

Reply SeededService::deleteContacts(Call &c) {
    bool valid = false;
    const QList<qint64> cards = intList(parseBody(c.request), "clazzSeq", valid);
    if (!valid || cards.isEmpty())
        return fail(QStringLiteral("400"), QStringLiteral("삭제할 연락처를 선택하세요."));
    Json &all = m_contacts["contacts"];
    for (const auto &contact : all)
        if (num(contact, "_line") == c.line && cards.contains(num(contact, "clazzSeq")) &&
            !contact.value("isModify", false))
            return fail(QStringLiteral("403"), QStringLiteral("삭제할 수 없는 연락처가 있습니다."));
    Json kept = Json::array();
    for (const auto &contact : all)
        if (num(contact, "_line") != c.line || !cards.contains(num(contact, "clazzSeq")))
            kept.push_back(contact);
    all = kept;
    return ok();
}

Reply SeededService::groupList(Call &c) {
    Json rows = Json::array();
    for (const auto &g : m_contacts["groups"]) {
        if (num(g, "_line") != c.line)
            continue;
        const qint64 seq = num(g, "groupSeq");
        const bool empty = str(g, "groupType") == "EMPTY";
        qint64 count = 0;
        for (const auto &contact : m_contacts["contacts"]) {
            if (num(contact, "_line") != c.line)
                continue;
            const Json &groups = contact["_groups"];
            count +=
                empty ? groups.empty() : std::find(groups.begin(), groups.end(), Json(seq)) != groups.end();
        }
        rows.push_back({{"groupSeq", seq},
                        {"groupName", g["groupName"]},
                        {"groupSection", g["groupSection"]},
                        {"groupSectionName", sectionName(str(g, "groupSection"))},
                        {"groupType", g["groupType"]},
                        {"groupTypeName", groupTypeName(str(g, "groupType"))},
                        {"groupContactCount", count}});
    }
    return ok(rows);
}

Reply SeededService::groupAdd(Call &c) {
    const QString name = c.request.queryValue(QStringLiteral("groupName")).trimmed();
    if (name.isEmpty())
        return fail(QStringLiteral("400"), QStringLiteral("그룹명을 입력하세요."));
    for (const auto &g : m_contacts["groups"])
        if (num(g, "_line") == c.line && q(g["groupName"]) == name)
            return fail(QStringLiteral("409"), QStringLiteral("이미 있는 그룹명입니다."));
    m_contacts["groups"].push_back({{"_line", c.line},
                                    {"groupSeq", nextSeq()},
                                    {"groupName", s(name)},
                                    {"groupSection", "PERSONAL"},
                                    {"groupType", "GENERAL"}});
    return ok();
}

Reply SeededService::groupEdit(Call &c) {
    const QString name = c.request.queryValue(QStringLiteral("groupName")).trimmed();
    Json *g = editableGroup(m_contacts["groups"], c.line, c.numbers.value(0));
    if (!g)
        return fail(QStringLiteral("403"), QStringLiteral("수정할 수 없는 그룹입니다."));
    if (name.isEmpty())
        return fail(QStringLiteral("400"), QStringLiteral("그룹명을 입력하세요."));
    for (const auto &other : m_contacts["groups"])
        if (&other != g && num(other, "_line") == c.line && q(other["groupName"]) == name)
            return fail(QStringLiteral("409"), QStringLiteral("이미 있는 그룹명입니다."));
    (*g)["groupName"] = s(name);
    return ok();
}

Reply SeededService::groupDelete(Call &c) {
    const Json body = parseBody(c.request);
    bool valid = false;
    const QList<qint64> seqs = intList(body, "groupSeq", valid);
    const std::string flag = body.is_object() ? str(body, "flag") : std::string();
    if (!valid || seqs.isEmpty())
        return fail(QStringLiteral("400"), QStringLiteral("삭제할 그룹을 선택하세요."));
    if (flag != "D" && flag != "A")
        return fail(QStringLiteral("400"), QStringLiteral("삭제 방식을 선택하세요."));
    for (const qint64 seq : seqs)
        if (!editableGroup(m_contacts["groups"], c.line, seq))
            return fail(QStringLiteral("403"), QStringLiteral("삭제할 수 없는 그룹입니다."));
    Json keptGroups = Json::array();
    for (const auto &g : m_contacts["groups"])
        if (num(g, "_line") != c.line || !seqs.contains(num(g, "groupSeq")))
            keptGroups.push_back(g);
    m_contacts["groups"] = keptGroups;
    Json keptContacts = Json::array();
    for (auto contact : m_contacts["contacts"]) {
        Json groups = Json::array();
        bool member = false;
        for (const auto &g : contact["_groups"]) {
            const bool deleted = num(contact, "_line") == c.line && seqs.contains(g.get<qint64>());
            member |= deleted;
            if (!deleted)
                groups.push_back(g);
        }
        contact["_groups"] = groups;
        if (!(member && flag == "A" && contact.value("isModify", false)))
            keptContacts.push_back(contact);
    }
    m_contacts["contacts"] = keptContacts;
    return ok();
}

Reply SeededService::groupMemberAdd(Call &c) {
    const Json body = parseBody(c.request);
    bool valid = false;
    const QList<qint64> cards = intList(body, "clazzSeq", valid);
    const qint64 seq = body.is_object() ? num(body, "groupSeq") : 0;
    if (!valid || !editableGroup(m_contacts["groups"], c.line, seq))
        return fail(QStringLiteral("400"), QStringLiteral("그룹 또는 연락처가 올바르지 않습니다."));
    for (auto &contact : m_contacts["contacts"]) {
        if (num(contact, "_line") != c.line || !cards.contains(num(contact, "clazzSeq")))
            continue;
        if (str(contact, "contactSection") != "PERSONAL")
            return fail(QStringLiteral("403"), QStringLiteral("학교 연락처는 그룹에 추가할 수 없습니다."));
        Json &groups = contact["_groups"];
        if (std::find(groups.begin(), groups.end(), Json(seq)) == groups.end())
            groups.push_back(seq);
    }
    return ok();
}

Reply SeededService::groupMemberDelete(Call &c) {
    const Json body = parseBody(c.request);
    bool valid = false;
    const QList<qint64> cards = intList(body, "clazzSeq", valid);
    const qint64 seq = body.is_object() ? num(body, "groupSeq") : 0;
    if (!valid || !editableGroup(m_contacts["groups"], c.line, seq))
        return fail(QStringLiteral("400"), QStringLiteral("그룹 또는 연락처가 올바르지 않습니다."));
    for (auto &contact : m_contacts["contacts"]) {
        if (num(contact, "_line") != c.line || !cards.contains(num(contact, "clazzSeq")))
            continue;
        Json kept = Json::array();
        for (const auto &g : contact["_groups"])
            if (g.get<qint64>() != seq)
                kept.push_back(g);
        contact["_groups"] = kept;
    }
    return ok();
}

// ---- messages ----

Reply SeededService::unreadCount(Call &c) {
    qint64 count = 0;
    for (const auto &m : m_messages["messages"])
        count += num(m, "_line") == c.line && m.value("_unread", false);
    return ok(Json{{"unReadTotalCount", count}});
}

Reply SeededService::messageList(Call &c) {
    const bool unreadOnly = c.request.queryValue(QStringLiteral("readType")) == QLatin1String("N");
    QStringList rooms;
    QHash<QString, Json> newest;
    QHash<QString, qint64> unread, count;
    for (const auto &m : m_messages["messages"]) {
        if (num(m, "_line") != c.line)
            continue;
        const QString room = q(m["roomId"]);
        if (!rooms.contains(room))
            rooms.append(room);
        if (!newest.contains(room) || str(m, "sendDate") >= str(newest[room], "sendDate"))
            newest[room] = m;
        unread[room] += m.value("_unread", false);
        count[room] += 1;
    }
    Json rows = Json::array();
    for (const QString &room : rooms) {
        if (unreadOnly && unread[room] == 0)
            continue;
        Json row = withPartyFields(newest[room], c.line);
        row["unreadCount"] = unread[room];
        row["messageCount"] = count[room];
        rows.push_back(messageDataView(row));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json &a, const Json &b) { return str(a, "sendDate") > str(b, "sendDate"); });
    const Page p = paged(rows, c.request);
    return ok(Json{{"content", p.rows}, {"totalPages", p.totalPages}});
}

Reply SeededService::messageDetail(Call &c) {
    QString room = c.request.queryValue(QStringLiteral("roomId"));
    if (room.isEmpty())
        room = roomFor(c.line, c.request.queryValue(QStringLiteral("phoneNumber")));
    Json rows = Json::array();
    qint64 firstUnread = 0;
    for (auto &m : m_messages["messages"]) {
        if (num(m, "_line") != c.line || room.isEmpty() || q(m["roomId"]) != room)
            continue;
        if (m.value("_unread", false) && (firstUnread == 0 || num(m, "messageSeq") < firstUnread))
            firstUnread = num(m, "messageSeq");
        m["_unread"] = false;
        rows.push_back(messageDataView(withPartyFields(m, c.line)));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json &a, const Json &b) { return str(a, "sendDate") > str(b, "sendDate"); });
    const Page p = paged(rows, c.request);
    Json data = Json::object();
    data["content"] = p.rows;
    data["totalPages"] = p.totalPages;
    data["totalElemets"] = p.totalElements;
    data["last"] = p.last;
    data["first"] = p.first;
    data["unReadMessageSeq"] = firstUnread;
    return ok(data);
}

Reply SeededService::roomId(Call &c) {
    const Json body = parseBody(c.request);
    const QString number = body.is_object() ? q(body.value("recvPhoneNum", Json())) : QString();
    if (!validNumber(number))
        return fail(QStringLiteral("400"), QStringLiteral("전화번호를 확인하세요."));
    return ok(Json{{"roomId", nullIfEmpty(s(roomFor(c.line, number)))}});
}

Reply SeededService::sendMessage(Call &c) {
    const RecordedRequest &r = c.request;
    if (!r.isMultipart || !r.multipartError.isEmpty())
        return fail(QStringLiteral("400"), QStringLiteral("요청 형식이 올바르지 않습니다."));
    auto field = [&r](const char *name) {
        const MultipartPart *p = r.part(name);
        return p ? QString::fromUtf8(p->data) : QString();
    };
    qint64 line = 0;
    for (const auto &l : m_account["user"]["userLineList"])
        if (q(l["lineNumber"]) == field("callback"))
            line = num(l, "userLineSeq");
    if (line == 0)
        return fail(QStringLiteral("400"), QStringLiteral("발신 번호가 올바르지 않습니다."));
    QStringList receivers = field("recvInfoLst").split(u',', Qt::SkipEmptyParts);
    for (QString &n : receivers)
        n = n.trimmed();
    if (receivers.isEmpty() || !std::all_of(receivers.begin(), receivers.end(), validNumber))
        return fail(QStringLiteral("400"), QStringLiteral("받는 사람 번호를 확인하세요."));
    const QString text = field("msg");
    const QList<MultipartPart> files = r.partsNamed("uploadFile");
    if (text.isEmpty() && files.isEmpty())
        return fail(QStringLiteral("400"), QStringLiteral("보낼 내용을 입력하세요."));

    Json images = Json::array();
    const bool reserved = field("resvYn") == QLatin1String("Y");
    if (reserved && r.part("messageImageList")) {
        const Json kept = Json::parse(r.part("messageImageList")->data.toStdString(), nullptr, false);
        if (kept.is_array())
            images = kept;
    }
    for (const MultipartPart &f : files) {
        const QString name = f.fileName.section(u'/', -1).section(u'\\', -1);
        const QString stored = QStringLiteral("upload-%1-%2").arg(nextSeq()).arg(name);
        m_files.insert(stored, f.data);
        images.push_back(
            {{"filePath", "{base}/files/" + s(QString::fromUtf8(QUrl::toPercentEncoding(stored)))},
             {"fileName", s(name)},
             {"fileSize", qint64(f.data.size())},
             {"fileExtension", s(name.section(u'.', -1).toLower())}});
    }
    int bytes = 0;
    for (const QChar ch : text)
        bytes += ch.unicode() < 0x80 ? 1 : 2;
    const char *type = !images.empty() ? "MMS" : bytes > 90 ? "LMS" : "SMS";
    const QString roomType = field("messageRoomType");
    const bool contactGroup = roomType == QLatin1String("CONTACT");
    const bool group = contactGroup || roomType == QLatin1String("GROUP") || receivers.size() > 1;
    // An address-book group's room stays "CONTACT"; typed numbers make a "GROUP".
    std::string storedType = contactGroup ? "CONTACT" : group ? "GROUP" : "PERSONAL";
    // A reservation keeps the room type it was posted with.
    if (reserved && (roomType == QLatin1String("PERSONAL") || roomType == QLatin1String("GROUP")))
        storedType = s(roomType);
    const std::string groupId = group || reserved ? "G-" + std::to_string(nextSeq()) : std::string();

    Json recvList = Json::array();
    for (const QString &n : receivers)
        recvList.push_back(s(n));
    Json batch = Json::array();
    if (reserved) {
        QString when = field("resvReqDt");
        if (QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm")).isValid())
            when += QStringLiteral(":00");
        else
            return fail(QStringLiteral("400"), QStringLiteral("예약 시간을 확인하세요."));
        m_messages["reservations"].push_back({{"_line", line},
                                              {"messageSeq", nextSeq()},
                                              {"roomId", "R-" + std::to_string(line) + "-" + groupId},
                                              {"opponentNumber", s(receivers.first())},
                                              {"sendType", "SEND"},
                                              {"sendDate", s(when)},
                                              {"messageType", type},
                                              {"messageRoomType", storedType},
                                              {"messageContent", s(text)},
                                              {"messageImageList", images},
                                              {"groupId", groupId},
                                              {"groupCnt", qint64(receivers.size())},
                                              {"recvInfoLst", recvList}});
    }
    const std::string now = s(nowText());
    for (const QString &n : receivers) {
        std::string room = s(roomFor(line, n));
        if (group)
            room = "R-" + std::to_string(line) + "-" + groupId;
        else if (room.empty())
            room = "R-" + std::to_string(line) + "-" + s(n);
        batch.push_back({{"code", "0000"},
                         {"phone", s(n)},
                         {"msgKey", "M" + std::to_string(nextSeq())},
                         {"message", "success"},
                         {"cliKey", "C" + std::to_string(m_seq)},
                         {"roomId", room}});
    }
    if (!reserved) {
        Json msg = {{"_line", line},
                    {"_unread", false},
                    {"messageSeq", nextSeq()},
                    {"roomId", batch[0]["roomId"]},
                    {"opponentNumber", s(receivers.first())},
                    {"sendType", "SEND"},
                    {"sendDate", now},
                    {"messageType", type},
                    {"messageRoomType", storedType},
                    {"messageContent", s(text)},
                    {"messageImageList", images}};
        if (group) {
            msg["groupId"] = groupId;
            msg["groupCnt"] = qint64(receivers.size());
            msg["recvInfoLst"] = recvList;
            m_messages["messages"].push_back(msg);
        } else {
            for (const auto &entry : batch) {
                msg["messageSeq"] = nextSeq();
                msg["roomId"] = entry["roomId"];
                msg["opponentNumber"] = entry["phone"];
                m_messages["messages"].push_back(msg);
            }
        }
    }
    return ok(Json::array({Json{{"data", batch}, {"code", "0000"}}}));
}

Reply SeededService::reservationCancel(Call &c) {
    const MultipartPart *p = c.request.part("messageSeq");
    bool isNumber = false;
    const qint64 seq = p ? QString::fromUtf8(p->data).toLongLong(&isNumber) : 0;
    Json &all = m_messages["reservations"];
    for (auto it = all.begin(); isNumber && it != all.end(); ++it)
        if (num(*it, "messageSeq") == seq) {
            all.erase(it);
            return ok();
        }
    return fail(QStringLiteral("404"), QStringLiteral("예약 메시지를 찾을 수 없습니다."));
}

Reply SeededService::reservationList(Call &c) {
    Json rows = Json::array();
    for (const auto &m : m_messages["reservations"])
        if (num(m, "_line") == c.line)
            rows.push_back(messageDataView(withPartyFields(m, c.line)));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json &a, const Json &b) { return str(a, "sendDate") < str(b, "sendDate"); });
    return ok(rows);
}

Reply SeededService::receivers(Call &c) {
    const std::string groupId = s(c.request.queryValue(QStringLiteral("groupId")));
    const std::string sendDate = s(c.request.queryValue(QStringLiteral("sendDate")));
    Json rows = Json::array();
    // Reserved messages and sent group messages alike.
    Json stored = m_messages["reservations"];
    for (const auto &m : m_messages["messages"])
        if (m.contains("recvInfoLst"))
            stored.push_back(m);
    for (const auto &m : stored) {
        if (num(m, "_line") != c.line || groupId.empty() || str(m, "groupId") != groupId)
            continue;
        if (!sendDate.empty() && str(m, "sendDate").rfind(sendDate.substr(0, 16), 0) != 0)
            continue;
        for (const auto &n : m["recvInfoLst"]) {
            const std::string number = n.get<std::string>();
            Json card = Json::object();
            if (const Json *contact = contactByNumber(c.line, number)) {
                card = cardView(*contact);
                for (const auto &cn : (*contact)["numbers"])
                    if (str(cn, "contactMobile") == number) {
                        const Json v = contactNumberView(*contact, cn);
                        for (const char *k :
                             {"groupName", "groupSection", "groupSectionName", "groupType", "groupTypeName",
                              "contactNickname", "contactMobile", "contactMobileType",
                              "contactMobileTypeName", "contactTypeDisplayName", "roomId"})
                            card[k] = v[k];
                    }
            } else {
                card = {{"clazzSeq", 0},
                        {"contactName", nullptr},
                        {"isModify", false},
                        {"contactSeq", 0},
                        {"contactMobile", number}};
            }
            rows.push_back(card);
        }
    }
    return ok(rows);
}

Reply SeededService::messageSearch(Call &c) {
    const QString word = c.request.queryValue(QStringLiteral("searchWord"));
    const QString room = c.request.queryValue(QStringLiteral("messageId"));
    Json hits = Json::array();
    QList<QPair<std::string, qint64>> found;
    for (const auto &m : m_messages["messages"])
        if (num(m, "_line") == c.line && q(m["roomId"]) == room && !word.isEmpty() &&
            q(m["messageContent"]).contains(word, Qt::CaseInsensitive))
            found.append({str(m, "sendDate"), num(m, "messageSeq")});
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &f : found)
        hits.push_back(f.second);
    return ok(Json{{"content", hits}});
}

Reply SeededService::file(Call &c) {
    const QString name = c.request.path.section(u'/', -1);
    if (m_files.contains(name))
        return Reply::text(m_files.value(name), "application/octet-stream");
    if (name.endsWith(QLatin1String(".wav")))
        return Reply::text(toneWav(m_options.toneMs), "audio/wav");
    if (name.endsWith(QLatin1String(".png")))
        return Reply::text(picturePng(), "image/png");
    return Reply::envelope(QStringLiteral("404"), QStringLiteral("Not Found"), "null", 404);
}

} // namespace marvik::sandbox
