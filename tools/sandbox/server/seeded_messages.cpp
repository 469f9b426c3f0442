/*
 * Serves the message endpoints from two arrays in the shared seed data: "messages" for what was
 * sent or received and "reservations" for what is still scheduled. Sending validates a multipart
 * form, stores uploads where the file handler finds them, then appends to one of the two arrays.
 * The list, detail, count, receiver and search handlers read those rows back, so a send shows up
 * in the next read. Opening a room's detail also clears its unread marks, which changes later
 * counts and lists.
 */
#include "seeded_messages.h"

#include <QDateTime>
#include <QHash>
#include <QUrl>

#include <algorithm>

namespace marvik::sandbox {

using namespace seed_json;

// Two routes carry no {line}: sendMessage works out the line from the form's "callback" number,
// and reservationCancel finds its row by messageSeq.
void SeededMessages::addRoutes(SeededRoutes &routes) {
    routes.add("GET", "/message/unReadCount/{line}", this, &SeededMessages::unreadCount);
    routes.add("GET", "/message/list/{line}", this, &SeededMessages::messageList);
    routes.add("GET", "/message/detail/{line}", this, &SeededMessages::messageDetail);
    routes.add("POST", "/message/roomId/{line}", this, &SeededMessages::roomId);
    routes.add("POST", "/message/send", this, &SeededMessages::sendMessage);
    routes.add("POST", "/message/reservation-cancel", this, &SeededMessages::reservationCancel);
    routes.add("GET", "/message/reservation-list/{line}", this, &SeededMessages::reservationList);
    routes.add("GET", "/message/receivers/{line}", this, &SeededMessages::receivers);
    routes.add("GET", "/search/call-message-search/{line}", this, &SeededMessages::messageSearch);
}

Reply SeededMessages::unreadCount(SeededCall &c) {
    qint64 count = 0;
    // The comparison and the flag join into one bool that adds 0 or 1; a row without "_unread"
    // counts as read.
    for (const auto &m : m_data.messages["messages"])
        count += num(m, "_line") == c.line && m.value("_unread", false);
    return m_data.ok(Json{{"unReadTotalCount", count}});
}

// Folds a line's messages into one row per room, showing the newest message with the room's
// totals. A room with five messages, two of them unread, yields one row with unreadCount 2 and
// messageCount 5.
Reply SeededMessages::messageList(SeededCall &c) {
    const bool unreadOnly = c.request.queryValue(QStringLiteral("readType")) == QLatin1String("N");
    QStringList rooms;
    QHash<QString, Json> newest;
    QHash<QString, qint64> unread, count;
    for (const auto &m : m_data.messages["messages"]) {
        if (num(m, "_line") != c.line)
            continue;
        const QString room = q(m["roomId"]);
        if (!rooms.contains(room))
            rooms.append(room);
        // Dates are compared as text, which needs a fixed-width, year-first format. With >= the
        // later stored of two messages with equal dates wins.
        if (!newest.contains(room) || str(m, "sendDate") >= str(newest[room], "sendDate"))
            newest[room] = m;
        unread[room] += m.value("_unread", false);
        count[room] += 1;
    }
    Json rows = Json::array();
    for (const QString &room : rooms) {
        // Rooms are dropped before paging, so totalPages counts pages of the filtered list.
        if (unreadOnly && unread[room] == 0)
            continue;
        Json row = m_data.withPartyFields(newest[room], c.line);
        row["unreadCount"] = unread[room];
        row["messageCount"] = count[room];
        rows.push_back(messageDataView(row));
    }
    // The stable sort leaves rooms with equal dates in the order they were first met.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json &a, const Json &b) { return str(a, "sendDate") > str(b, "sendDate"); });
    const Page p = paged(rows, c.request);
    return m_data.ok(Json{{"content", p.rows}, {"totalPages", p.totalPages}});
}

Reply SeededMessages::messageDetail(SeededCall &c) {
    QString room = c.request.queryValue(QStringLiteral("roomId"));
    // Without a roomId the room is looked up by phone number. If that finds none, room stays empty
    // and the loop skips each row, giving an empty page instead of a failure.
    if (room.isEmpty())
        room = m_data.roomFor(c.line, c.request.queryValue(QStringLiteral("phoneNumber")));
    Json rows = Json::array();
    qint64 firstUnread = 0;
    for (auto &m : m_data.messages["messages"]) {
        if (num(m, "_line") != c.line || room.isEmpty() || q(m["roomId"]) != room)
            continue;
        // Has to run before the flag is cleared below. It keeps the lowest unread messageSeq, and
        // 0 means nothing was unread, so asking for the same room again returns 0.
        if (m.value("_unread", false) && (firstUnread == 0 || num(m, "messageSeq") < firstUnread))
            firstUnread = num(m, "messageSeq");
        // Writes through the reference into the shared data. The whole room becomes read,
        // including messages that fall outside the page returned.
        m["_unread"] = false;
        rows.push_back(messageDataView(m_data.withPartyFields(m, c.line)));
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
    return m_data.ok(data);
}

Reply SeededMessages::roomId(SeededCall &c) {
    const Json body = parseBody(c.request);
    const QString number = body.is_object() ? q(body.value("recvPhoneNum", Json())) : QString();
    if (!validNumber(number))
        return m_data.fail(QStringLiteral("400"), QStringLiteral("전화번호를 확인하세요."));
    // A valid number that has no room yet is still a success; the empty id goes through
    // nullIfEmpty.
    return m_data.ok(Json{{"roomId", nullIfEmpty(s(m_data.roomFor(c.line, number)))}});
}

Reply SeededMessages::sendMessage(SeededCall &c) {
    const RecordedRequest &r = c.request;
    if (!r.isMultipart || !r.multipartError.isEmpty())
        return m_data.fail(QStringLiteral("400"), QStringLiteral("요청 형식이 올바르지 않습니다."));
    // A missing part and an empty one both read as an empty string, so the checks below treat them
    // alike.
    auto field = [&r](const char *name) {
        const MultipartPart *p = r.part(name);
        return p ? QString::fromUtf8(p->data) : QString();
    };
    // The line comes from matching the sender's number against the account's lines; 0 stands for
    // no match.
    qint64 line = 0;
    for (const auto &l : m_data.account["user"]["userLineList"])
        if (q(l["lineNumber"]) == field("callback"))
            line = num(l, "userLineSeq");
    if (line == 0)
        return m_data.fail(QStringLiteral("400"), QStringLiteral("발신 번호가 올바르지 않습니다."));
    // Empty pieces are skipped, so "A, B," gives A and B. Duplicates stay and count as separate
    // receivers.
    QStringList receivers = field("recvInfoLst").split(u',', Qt::SkipEmptyParts);
    for (QString &n : receivers)
        n = n.trimmed();
    if (receivers.isEmpty() || !std::all_of(receivers.begin(), receivers.end(), validNumber))
        return m_data.fail(QStringLiteral("400"), QStringLiteral("받는 사람 번호를 확인하세요."));
    const QString text = field("msg");
    const QList<MultipartPart> files = r.partsNamed("uploadFile");
    // A file without text is enough to send, as is text without a file.
    if (text.isEmpty() && files.isEmpty())
        return m_data.fail(QStringLiteral("400"), QStringLiteral("보낼 내용을 입력하세요."));

    Json images = Json::array();
    const bool reserved = field("resvYn") == QLatin1String("Y");
    // Images already attached are taken over for reservations alone. Parsing with exceptions off
    // turns malformed JSON into a discarded value, which is not an array, so images stays empty.
    if (reserved && r.part("messageImageList")) {
        const Json kept = Json::parse(r.part("messageImageList")->data.toStdString(), nullptr, false);
        if (kept.is_array())
            images = kept;
    }
    for (const MultipartPart &f : files) {
        // Cuts directories in both slash styles: "C:\pics\a.png" becomes "a.png".
        const QString name = f.fileName.section(u'/', -1).section(u'\\', -1);
        // The sequence number keeps two uploads of the same name apart. The map key is the plain
        // name, while filePath carries it percent-encoded.
        const QString stored = QStringLiteral("upload-%1-%2").arg(m_data.nextSeq()).arg(name);
        m_data.files.insert(stored, f.data);
        images.push_back(
            {{"filePath", "{base}/files/" + s(QString::fromUtf8(QUrl::toPercentEncoding(stored)))},
             {"fileName", s(name)},
             {"fileSize", qint64(f.data.size())},
             {"fileExtension", s(name.section(u'.', -1).toLower())}});
    }
    // Counts ASCII as one byte and any other UTF-16 unit as two, not UTF-8 length. 45 Hangul
    // syllables make 90 and stay SMS; 46 make 92 and become LMS. Any image makes it MMS whatever
    // the text length.
    int bytes = 0;
    for (const QChar ch : text)
        bytes += ch.unicode() < 0x80 ? 1 : 2;
    const char *type = !images.empty() ? "MMS" : bytes > 90 ? "LMS" : "SMS";
    const QString roomType = field("messageRoomType");
    const bool contactGroup = roomType == QLatin1String("CONTACT");
    // A single receiver still counts as a group when the form says "CONTACT" or "GROUP".
    const bool group = contactGroup || roomType == QLatin1String("GROUP") || receivers.size() > 1;
    // An address-book group's room stays "CONTACT"; typed numbers make a "GROUP".
    std::string storedType = contactGroup ? "CONTACT" : group ? "GROUP" : "PERSONAL";
    // A reservation keeps the room type it was posted with.
    if (reserved && (roomType == QLatin1String("PERSONAL") || roomType == QLatin1String("GROUP")))
        storedType = s(roomType);
    // A reservation gets an id even for one receiver, because the receivers handler finds rows by
    // groupId and ignores an empty one. Each group send draws a new id and so opens a new room.
    const std::string groupId = group || reserved ? "G-" + std::to_string(m_data.nextSeq()) : std::string();

    Json recvList = Json::array();
    for (const QString &n : receivers)
        recvList.push_back(s(n));
    Json batch = Json::array();
    if (reserved) {
        QString when = field("resvReqDt");
        // Accepts minutes precision and appends seconds: "2030-01-02 09:30" is stored as
        // "2030-01-02 09:30:00".
        if (QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm")).isValid())
            when += QStringLiteral(":00");
        else
            return m_data.fail(QStringLiteral("400"), QStringLiteral("예약 시간을 확인하세요."));
        // One row holds the whole reservation, with its receivers in recvInfoLst, and nothing is
        // added to "messages" for it.
        m_data.messages["reservations"].push_back({{"_line", line},
                                                   {"messageSeq", m_data.nextSeq()},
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
        std::string room = s(m_data.roomFor(line, n));
        if (group)
            room = "R-" + std::to_string(line) + "-" + groupId;
        else if (room.empty())
            room = "R-" + std::to_string(line) + "-" + s(n);
        // The braced list is evaluated in order, so cliKey reads the counter after msgKey has
        // called nextSeq.
        batch.push_back({{"code", "0000"},
                         {"phone", s(n)},
                         {"msgKey", "M" + std::to_string(m_data.nextSeq())},
                         {"message", "success"},
                         {"cliKey", "C" + std::to_string(m_data.seq)},
                         {"roomId", room}});
    }
    if (!reserved) {
        // batch[0] is there because an empty receiver list was refused earlier.
        Json msg = {{"_line", line},
                    {"_unread", false},
                    {"messageSeq", m_data.nextSeq()},
                    {"roomId", batch[0]["roomId"]},
                    {"opponentNumber", s(receivers.first())},
                    {"sendType", "SEND"},
                    {"sendDate", now},
                    {"messageType", type},
                    {"messageRoomType", storedType},
                    {"messageContent", s(text)},
                    {"messageImageList", images}};
        // A group is stored as one row, and its recvInfoLst is what lets the receivers handler
        // pick it up. Without a group there is a single receiver, so the loop adds one row.
        if (group) {
            msg["groupId"] = groupId;
            msg["groupCnt"] = qint64(receivers.size());
            msg["recvInfoLst"] = recvList;
            m_data.messages["messages"].push_back(msg);
        } else {
            for (const auto &entry : batch) {
                msg["messageSeq"] = m_data.nextSeq();
                msg["roomId"] = entry["roomId"];
                msg["opponentNumber"] = entry["phone"];
                m_data.messages["messages"].push_back(msg);
            }
        }
    }
    // Immediate and reserved sends answer in the same shape: a one-element array wrapping the
    // per-receiver batch.
    return m_data.ok(Json::array({Json{{"data", batch}, {"code", "0000"}}}));
}

Reply SeededMessages::reservationCancel(SeededCall &c) {
    const MultipartPart *p = c.request.part("messageSeq");
    bool isNumber = false;
    // isNumber stays false for a missing or non-numeric part, which skips the loop and ends in the
    // 404 instead of searching for 0.
    const qint64 seq = p ? QString::fromUtf8(p->data).toLongLong(&isNumber) : 0;
    Json &all = m_data.messages["reservations"];
    for (auto it = all.begin(); isNumber && it != all.end(); ++it)
        if (num(*it, "messageSeq") == seq) {
            // Erasing invalidates the iterator, so the handler has to return at once.
            all.erase(it);
            return m_data.ok();
        }
    return m_data.fail(QStringLiteral("404"), QStringLiteral("예약 메시지를 찾을 수 없습니다."));
}

Reply SeededMessages::reservationList(SeededCall &c) {
    Json rows = Json::array();
    for (const auto &m : m_data.messages["reservations"])
        if (num(m, "_line") == c.line)
            rows.push_back(messageDataView(m_data.withPartyFields(m, c.line)));
    // Soonest first, the reverse of the message lists, and without paging.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json &a, const Json &b) { return str(a, "sendDate") < str(b, "sendDate"); });
    return m_data.ok(rows);
}

// Gives one row per receiver of a group message or reservation, in stored order, with address-book
// details where the number is known.
Reply SeededMessages::receivers(SeededCall &c) {
    const std::string groupId = s(c.request.queryValue(QStringLiteral("groupId")));
    const std::string sendDate = s(c.request.queryValue(QStringLiteral("sendDate")));
    Json rows = Json::array();
    // Reserved messages and sent group messages alike.
    Json stored = m_data.messages["reservations"];
    // stored is a copy, so appending here leaves the reservations untouched. Messages without
    // recvInfoLst went to no group and are passed over.
    for (const auto &m : m_data.messages["messages"])
        if (m.contains("recvInfoLst"))
            stored.push_back(m);
    for (const auto &m : stored) {
        if (num(m, "_line") != c.line || groupId.empty() || str(m, "groupId") != groupId)
            continue;
        // A prefix test on the first 16 characters, date to minute: "2030-01-02 09:30:45" matches
        // a row dated "2030-01-02 09:30:00". An empty sendDate turns the filter off.
        if (!sendDate.empty() && str(m, "sendDate").rfind(sendDate.substr(0, 16), 0) != 0)
            continue;
        for (const auto &n : m["recvInfoLst"]) {
            const std::string number = n.get<std::string>();
            Json card = Json::object();
            // The contact's card comes first, then the fields of the matching number are laid over
            // it, since a contact can hold several numbers.
            if (const Json *contact = m_data.contactByNumber(c.line, number)) {
                card = m_data.cardView(*contact);
                for (const auto &cn : (*contact)["numbers"])
                    if (str(cn, "contactMobile") == number) {
                        const Json v = m_data.contactNumberView(*contact, cn);
                        for (const char *k :
                             {"groupName", "groupSection", "groupSectionName", "groupType", "groupTypeName",
                              "contactNickname", "contactMobile", "contactMobileType",
                              "contactMobileTypeName", "contactTypeDisplayName", "roomId"})
                            card[k] = v[k];
                    }
            } else {
                // An unknown number still gets a row, with contactSeq 0 and a null name, so the
                // receiver is not lost from the list.
                card = {{"clazzSeq", 0},
                        {"contactName", nullptr},
                        {"isModify", false},
                        {"contactSeq", 0},
                        {"contactMobile", number}};
            }
            rows.push_back(card);
        }
    }
    return m_data.ok(rows);
}

// Searches inside one room, whose id arrives in the "messageId" parameter, and returns just the
// matching messageSeq values, newest first.
Reply SeededMessages::messageSearch(SeededCall &c) {
    const QString word = c.request.queryValue(QStringLiteral("searchWord"));
    const QString room = c.request.queryValue(QStringLiteral("messageId"));
    Json hits = Json::array();
    QList<QPair<std::string, qint64>> found;
    for (const auto &m : m_data.messages["messages"])
        if (num(m, "_line") == c.line && q(m["roomId"]) == room && !word.isEmpty() &&
            q(m["messageContent"]).contains(word, Qt::CaseInsensitive))
            found.append({str(m, "sendDate"), num(m, "messageSeq")});
    // The date in each pair serves the ordering and is dropped from the reply.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &f : found)
        hits.push_back(f.second);
    return m_data.ok(Json{{"content", hits}});
}

} // namespace marvik::sandbox
