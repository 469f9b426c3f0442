#include "seed_data.h"

#include <QDateTime>

namespace marvik::sandbox {

using namespace seed_json;

namespace {

// Makes rows newest first, seven a day at two-hour steps from 21:00 down to 09:00. Row 9 has day 1
// and slot 2, so it falls on yesterday at 17:00. callSeq starts at 20000, apart from the 9001 and
// 30000 used by the other generators; the ranges stay separate while each count is below 10000.
Json generatedCalls(int count) {
    static const char *kinds[] = {"SEND", "RECV", "REJECT", "NOT_CONNECTED", "MISSED"};
    static const char *contacts[] = {"01023450002", "01034560001", "01023450012", "01034560002"};
    const QDate today = QDate::currentDate();
    Json rows = Json::array();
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
        // Rows 1, 11, 21 and so on carry a summary; being odd and one past a multiple of five,
        // they are all RECV calls from one-off numbers.
        if (i % 10 == 1)
            call["sttSumarization"] = "상담 요약 " + std::to_string(i);
        rows.push_back(call);
    }
    return rows;
}

// Gives every message its own roomId, so count is the number of conversations and not of messages
// in one room. The times follow the pattern of generatedCalls, ten minutes later in the hour.
Json generatedConversations(int count) {
    static const char *contacts[] = {"01023450002", "01034560001", "01023450012", "01034560002"};
    const QDate today = QDate::currentDate();
    Json messages = Json::array();
    for (int i = 0; i < count; ++i) {
        const QDateTime at(today.addDays(-(i / 7)), QTime(21 - (i % 7) * 2, 10, 0));
        // Group wins where both patterns meet: row 4 is GROUP, row 6 is CONTACT, and row 34, which
        // fits both, is GROUP.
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
        // Only rooms with several members carry a group id and a member count; PERSONAL rows leave
        // both keys out.
        if (group || contactGroup) {
            m["groupId"] = "GEN-" + std::to_string(i);
            m["groupCnt"] = group ? 3 : 5;
        }
        messages.push_back(m);
    }
    return messages;
}

// Appends the extra lines to the user's list and merges the notices key by key, so a notice under
// an existing key replaces the old one and the rest stay.
void addLineKinds(Json &account) {
    const Json kinds = loadSeed("line_kinds.json");
    for (const auto &line : kinds["lines"])
        account["user"]["userLineList"].push_back(line);
    for (auto it = kinds["sendNumberNotice"].begin(); it != kinds["sendNumberNotice"].end(); ++it)
        account["sendNumberNotice"][it.key()] = it.value();
}

} // namespace

SeedData::SeedData(const SeedOptions &seed) : options(seed) {
    // The placeholder is replaced in the serialised text, which reaches every string of the
    // account without walking the tree. It has to happen before addLineKinds, because the parse
    // assigns account anew.
    QByteArray accountText = QByteArray::fromStdString(loadSeed("account.json").dump());
    accountText.replace("{userId}", options.userId.toUtf8());
    account = Json::parse(accountText.toStdString());
    if (options.lineKinds)
        addLineKinds(account);
    contacts = loadSeed("contacts.json");
    calls = loadSeed("calls.json");
    if (options.generatedCalls > 0) {
        Json kept = Json::array();
        for (const auto &call : calls["calls"])
            if (num(call, "_line") != 101)
                kept.push_back(call);
        for (const auto &call : generatedCalls(options.generatedCalls))
            kept.push_back(call);
        calls["calls"] = kept;
    }
    messages = loadSeed("messages.json");
    if (options.generatedConversations > 0) {
        Json kept = Json::array();
        for (const auto &message : messages["messages"])
            if (num(message, "_line") != 101)
                kept.push_back(message);
        for (const auto &message : generatedConversations(options.generatedConversations))
            kept.push_back(message);
        messages["messages"] = kept;
    }
    settings = loadSeed("settings.json");
    // From here on rows are only appended, so calls, messages and contacts must already be loaded;
    // a later loadSeed would overwrite what was added.
    addGeneratedRecords();
    addGeneratedAddressBook();
    addLongRoom();
    if (options.contactReservation)
        addContactReservation();
}

// Adds a message dated three days ahead at 10:00 to the reservations list, not to messages, so
// roomFor does not find its room.
void SeedData::addContactReservation() {
    const QDateTime at(QDate::currentDate().addDays(3), QTime(10, 0));
    messages["reservations"].push_back(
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
    // The name matches the end of the attachment's filePath, and the four bytes match its fileSize
    // of 4; change them together.
    files.insert(QStringLiteral("notice-703.pdf"), QByteArray("%PDF"));
}

// Puts all rows into one room, eight a day from 20:15 back to 13:15. Row 10 is therefore yesterday
// at 18:15. A count of zero adds nothing.
void SeedData::addLongRoom() {
    const QDate today = QDate::currentDate();
    for (int i = 0; i < options.longRoomMessages; ++i) {
        const QDateTime at(today.addDays(-(i / 8)), QTime(20 - (i % 8), 15, 0));
        messages["messages"].push_back({{"_line", 101},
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

void SeedData::addGeneratedRecords() {
    // A fixed starting moment, unlike the other generators, which count back from today; these
    // recordings keep the same times on every run.
    const QDateTime start =
        QDateTime::fromString(QStringLiteral("2026-12-11 12:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (int i = 0; i < options.extraRecordings; ++i) {
        const qint64 seq = 9001 + i;
        calls["calls"].push_back(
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
    // Leaves the transcripts from the seed file untouched; the recordings above have been added by
    // then either way.
    if (options.transcriptLines <= 0)
        return;
    Json lines = Json::array();
    for (int i = 0; i < options.transcriptLines; ++i)
        lines.push_back({{"seq", i + 1},
                         {"callSeq", 501},
                         {"callTimeLine", i + 1},
                         {"callContents", "줄 " + std::to_string(i + 1)},
                         {"callContentsTime", std::to_string(i * 1000)},
                         {"callUserType", i % 2 ? "callee" : "caller"},
                         {"regDate", "2026-12-15 09:13:20"}});
    // Replaces the whole transcript of call 501 instead of extending it. Its line numbers start at
    // 1 and its times at 0, so the third line has seq 3 and time 2000.
    calls["transcripts"]["501"] = lines;
}

// Card names count from 001 but numbers from 0000. The numbers share their prefix with
// generatedConversations, so with both options on, the card of index 3 gets room R-101-C-3 through
// roomFor.
void SeedData::addGeneratedSchoolCards() {
    for (int i = 0; i < options.generatedSchoolContacts; ++i)
        contacts["contacts"].push_back(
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

void SeedData::addGeneratedAddressBook() {
    const auto number = [](int i) {
        return QStringLiteral("0107000%1").arg(i, 4, 10, QLatin1Char('0')).toStdString();
    };
    for (int i = 0; i < options.generatedContacts; ++i) {
        Json groups = Json::array();
        // The first generatedGroupSize contacts join group 207 and the others get an empty list. A
        // size above generatedContacts just puts every generated contact into the group.
        if (i < options.generatedGroupSize)
            groups.push_back(207);
        contacts["contacts"].push_back(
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
    // The group record is added even when no contacts are generated, which gives a group without
    // generated members.
    if (options.generatedGroupSize > 0)
        contacts["groups"].push_back({{"_line", 101},
                                      {"groupSeq", 207},
                                      {"groupName", "생성 그룹"},
                                      {"groupSection", "PERSONAL"},
                                      {"groupType", "GENERAL"}});
    // The busy rows below belong to the first generated contact, so without contacts there is
    // nobody to attach them to.
    if (options.generatedContacts <= 0)
        return;
    const std::string busy = number(0);
    const QDate today = QDate::currentDate();
    for (int i = 0; i < options.busyContactRows; ++i) {
        const QDateTime at(today.addDays(-(i / 7)), QTime(21 - (i % 7) * 2, 30, 0));
        const std::string time = s(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // Direction changes every two rows and kind every row: sent call, sent message, received
        // call, received message, then again. The rows share one number, so its calls and messages
        // interleave in time.
        const bool sent = i % 4 < 2;
        if (i % 2 == 0) {
            Json call{{"_line", 101},
                      {"callSeq", 30000 + i},
                      {"opponentNumber", busy},
                      {"callTime", time},
                      {"callType", sent ? "SEND" : "RECV"},
                      {"callCount", 1}};
            // Every second call has a recording, rows 0, 4, 8 and so on, all of them sent calls.
            // Of these, rows 0 and 8 are marked as having text and row 4 is not.
            if (i % 4 == 0) {
                call["record"] = "{base}/files/record-" + std::to_string(30000 + i) + ".wav";
                call["recordTime"] = "00:01";
                call["isRecordText"] = i % 8 == 0;
            }
            calls["calls"].push_back(call);
        } else {
            messages["messages"].push_back({{"_line", 101},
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

Reply SeedData::ok(const Json &data) const {
    Json env = Json::object();
    env["resultCode"] = "000";
    env["resultMessage"] = "성공";
    env["resultData"] = data;
    QByteArray body = QByteArray::fromStdString(env.dump());
    // Filling in the address on the finished text reaches links at any depth and leaves the stored
    // records unchanged, so a later change of base applies to the next response.
    body.replace("{base}", base.toUtf8());
    return Reply::json(body);
}

// Answers with HTTP status 200 and null data; the client learns of the failure from resultCode
// alone.
Reply SeedData::fail(const QString &code, const QString &message) const {
    return Reply::envelope(code, message);
}

bool SeedData::lineExists(qint64 line) const {
    for (const auto &l : account["user"]["userLineList"])
        if (num(l, "userLineSeq") == line)
            return true;
    return false;
}

// Returns a pointer into account so that the caller can edit the line in place. It must not be
// kept while lines are added or account is replaced. An unknown line gives nullptr.
Json *SeedData::lineRecord(qint64 line) {
    for (auto &l : account["user"]["userLineList"])
        if (num(l, "userLineSeq") == line)
            return &l;
    return nullptr;
}

// The same number may belong to different contacts on different lines, so the line is checked
// first; within a line the first contact in list order wins. The pointer is into contacts and
// lasts only while that list is unchanged.
const Json *SeedData::contactByNumber(qint64 line, const std::string &number) const {
    for (const auto &c : contacts["contacts"]) {
        if (num(c, "_line") != line)
            continue;
        for (const auto &n : c["numbers"])
            if (str(n, "contactMobile") == number)
                return &c;
    }
    return nullptr;
}

// Takes the first matching message in list order. Group and contact rooms also have an
// opponentNumber, so the PERSONAL test keeps them from being taken for the one-to-one
// conversation. Returns an empty string when there is none.
QString SeedData::roomFor(qint64 line, const QString &number) const {
    for (const auto &m : messages["messages"])
        if (num(m, "_line") == line && str(m, "messageRoomType") == "PERSONAL" &&
            q(m["opponentNumber"]) == number)
            return q(m["roomId"]);
    return {};
}

// Describes one number of a contact together with its owner, group and room. A contact without
// groups gets groupSeq 0, a null name and type EMPTY.
Json SeedData::contactNumberView(const Json &contact, const Json &number) const {
    const std::string section = str(contact, "contactSection");
    const std::string type = str(contact, "contactType");
    const qint64 line = num(contact, "_line");
    qint64 groupSeq = 0;
    Json groupName = nullptr;
    std::string groupType = "EMPTY";
    // Every contact record needs a _groups array, even an empty one, because the key is read from
    // a const object without a check. Only its first entry is used for the view.
    if (!contact["_groups"].empty()) {
        groupSeq = contact["_groups"][0].get<qint64>();
        for (const auto &g : contacts["groups"])
            if (num(g, "groupSeq") == groupSeq) {
                groupName = g["groupName"];
                groupType = str(g, "groupType");
            }
    }
    // Overrides the type found through the group, so two numbers of one student can show different
    // types under the same group name.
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

// Builds the view of every number, then repeats the first one's fields on the card itself, so the
// order of numbers decides what the card shows.
Json SeedData::cardView(const Json &contact) const {
    Json numbers = Json::array();
    for (const auto &n : contact["numbers"])
        numbers.push_back(contactNumberView(contact, n));
    const Json first = numbers.empty() ? Json::object() : numbers[0];
    // Checks for the key before reading it, so a contact without numbers gets null in each copied
    // field instead of a failed lookup.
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
    // Contacts outside a class, such as the generated PERSONAL ones, have no class keys; the
    // defaults keep the keys present with null.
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

// Works on its own copy of the row, so the stored call or message is not changed. A number unknown
// on this line gets no contact fields, only a roomId.
Json SeedData::withPartyFields(Json row, qint64 line) const {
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
    // Messages bring their own room and keep it, which matters for group rooms; calls without one
    // are linked to the PERSONAL room of their number.
    if (!row.contains("roomId"))
        row["roomId"] = nullIfEmpty(s(roomFor(line, QString::fromStdString(number))));
    return row;
}

// Rebuilds the user key by key to place the SIP account, taken from the options, at its position.
// The stored account stays as it is, so the password does not enter it.
Json SeedData::userView() const {
    Json user = account["user"];
    Json sp = Json::object();
    sp["uuid"] = "sandbox-" + s(options.sipNumber);
    sp["softphone_number"] = s(options.sipNumber);
    sp["softphone_password"] = s(options.sipPassword);
    sp["wss_url"] = s(options.sipWssUrl);
    sp["sip_uri"] = s(options.sipDomain);
    // The SIP account sits between personalSchool and marvikPoint, as the record lists it.
    Json out = Json::object();
    for (auto it = user.begin(); it != user.end(); ++it) {
        // The softphone object is written just before this key is copied; a user record without
        // the key would come out without a softphone.
        if (it.key() == "marvikPoint")
            out["softphone"] = sp;
        out[it.key()] = it.value();
    }
    return out;
}

} // namespace marvik::sandbox
