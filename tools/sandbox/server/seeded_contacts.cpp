/*
 * Keeps the address book of each line: cards with their numbers, groups, and the recent activity
 * of a number. Membership is stored on the card, in "_groups", so group lists, counts and
 * deletions work by going through the cards. A card with an empty "_groups" belongs to the group
 * of type "EMPTY", which has no stored members. Handlers match "_line" first, so ids of another
 * line are not found. Changes go straight into the shared records, and ids for new cards and
 * groups come from nextSeq().
 */
#include "seeded_contacts.h"

#include <QStringList>

#include <algorithm>

namespace marvik::sandbox {

using namespace seed_json;

namespace {

// The recent calls and messages with one of the numbers, newest first, as activity rows.
Json activityRows(const Json &calls, const Json &messages, qint64 line, const QStringList &numbers) {
    // Calls and messages are brought into one row shape here, so that they can be sorted and paged
    // together and then go through callDataView() like plain calls.
    Json rows = Json::array();
    for (const auto &call : calls)
        if (num(call, "_line") == line && numbers.contains(q(call["opponentNumber"]))) {
            // Copied, because contentType must not end up in the stored call. The remaining
            // fields, a recording included, come along.
            Json row = call;
            row["contentType"] = "CALL";
            rows.push_back(row);
        }
    for (const auto &m : messages)
        if (num(m, "_line") == line && str(m, "messageRoomType") == "PERSONAL" &&
            numbers.contains(q(m["opponentNumber"]))) {
            // Message fields take the names of the call fields: sendDate becomes callTime, which
            // is the key sorted on below, and messageSeq becomes callSeq. contentType tells a
            // client which kind of id it holds.
            rows.push_back({{"callSeq", num(m, "messageSeq")},
                            {"opponentNumber", m["opponentNumber"]},
                            {"callTime", m["sendDate"]},
                            {"callType", m["sendType"]},
                            {"roomId", m["roomId"]},
                            {"contentType", "MESSAGE"},
                            {"callContents", m["messageContent"]}});
        }
    // Calls were appended first and the sort is stable, so a call and a message of the same second
    // come out with the call ahead.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json &a, const Json &b) { return str(a, "callTime") > str(b, "callTime"); });
    return rows;
}

Json numbersFromQuery(const RecordedRequest &r, bool student) {
    Json numbers = Json::array();
    // A blank field adds no entry, so the result holds just the numbers that were filled in: a
    // student query with contactMobile and guardian2Mobile gives two entries, STUDENT and
    // GUARDIAN2. extra is taken by value, so the number can be added to it.
    auto add = [&](const char *key, Json extra) {
        const QString v = r.queryValue(QLatin1String(key)).trimmed();
        if (v.isEmpty())
            return;
        extra["contactMobile"] = s(v);
        numbers.push_back(extra);
    };
    // The two card types label their numbers differently: a student's by groupType, meaning whose
    // number it is, a general card's by contactMobileType. The caller must pass the card's real
    // type, or the stored entries lack the key that type uses.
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
    // all_of is true for an empty list, so the first test is what demands at least one number. A
    // single bad number refuses the whole list.
    return !numbers.empty() && std::all_of(numbers.begin(), numbers.end(),
                                           [](const Json &n) { return validNumber(q(n["contactMobile"])); });
}

// Finds a group that users may change or fill: PERSONAL and GENERAL, on this line. School groups
// and the "EMPTY" one give null just like an unknown id. The pointer leads into the groups array,
// so it must not be used after a group is added or the array is replaced.
Json *editableGroup(Json &groups, qint64 line, qint64 seq) {
    for (auto &g : groups)
        if (num(g, "_line") == line && num(g, "groupSeq") == seq && str(g, "groupSection") == "PERSONAL" &&
            str(g, "groupType") == "GENERAL")
            return &g;
    return nullptr;
}

QList<qint64> intList(const Json &body, const char *key, bool &valid) {
    QList<qint64> out;
    // valid tells a bad body from an empty list: {"clazzSeq": []} is valid with no entries, and
    // each caller decides whether that is enough.
    valid = body.is_object() && body.contains(key) && body[key].is_array();
    if (!valid)
        return out;
    for (const auto &v : body[key]) {
        // One wrong element drops the whole list: [1, "2"] gives valid = false and no ids, so
        // nobody acts on half a request.
        if (!v.is_number_integer()) {
            valid = false;
            return {};
        }
        out.append(v.get<qint64>());
    }
    return out;
}

} // namespace

void SeededContacts::addRoutes(SeededRoutes &routes) {
    routes.add("GET", "/contact/class-group-info/{line}", this, &SeededContacts::classGroupInfo);
    routes.add("GET", "/contact/list/{line}", this, &SeededContacts::contactList);
    routes.add("GET", "/contact/unregister/detail/{line}", this, &SeededContacts::unregisterDetail);
    routes.add("GET", "/contact/detail/{line}/{n}", this, &SeededContacts::contactDetail);
    routes.add("POST", "/contact/personal-general/{line}", this, &SeededContacts::addGeneral);
    routes.add("POST", "/contact/personal-student/{line}", this, &SeededContacts::addStudent);
    // The two {n} parts arrive in c.numbers in path order; modifyContact() reads the first as
    // clazzSeq and the second as contactSeq.
    routes.add("PUT", "/contact/personal-general/{line}/{n}/{n}", this, &SeededContacts::modifyGeneral);
    routes.add("PUT", "/contact/personal-student/{line}/{n}/{n}", this, &SeededContacts::modifyStudent);
    routes.add("DELETE", "/contact/{line}", this, &SeededContacts::deleteContacts);
    routes.add("GET", "/contact/group/{line}", this, &SeededContacts::groupList);
    routes.add("POST", "/contact/group/{line}", this, &SeededContacts::groupAdd);
    routes.add("PUT", "/contact/group/{line}/{n}", this, &SeededContacts::groupEdit);
    routes.add("DELETE", "/contact/group/{line}", this, &SeededContacts::groupDelete);
    routes.add("POST", "/contact/group-member/{line}", this, &SeededContacts::groupMemberAdd);
    routes.add("DELETE", "/contact/group-member/{line}", this, &SeededContacts::groupMemberDelete);
}

Reply SeededContacts::classGroupInfo(SeededCall &c) {
    const std::string number = s(c.request.queryValue(QStringLiteral("phoneNumber")));
    // The lookup returns the card, while the view also needs the entry for this number, so the
    // card's numbers are searched again: a card may hold several.
    if (const Json *contact = m_data.contactByNumber(c.line, number))
        for (const auto &n : (*contact)["numbers"])
            if (str(n, "contactMobile") == number)
                return m_data.ok(m_data.contactNumberView(*contact, n));
    // An unknown number is a success with null data, so a client can tell it from a failed
    // request.
    return m_data.ok(nullptr);
}

Reply SeededContacts::contactList(SeededCall &c) {
    const QString keyword = c.request.queryValue(QStringLiteral("keyword")).trimmed();
    const bool byGroup = c.request.hasQuery(QStringLiteral("groupSeq"));
    const qint64 groupSeq = c.request.queryValue(QStringLiteral("groupSeq")).toLongLong();
    // An "EMPTY" group is a stored record, but its id is on no card, so it has to be recognised
    // here and matched by the absence of groups.
    bool emptyGroup = false;
    for (const auto &g : m_data.contacts["groups"])
        if (num(g, "groupSeq") == groupSeq && str(g, "groupType") == "EMPTY")
            emptyGroup = true;
    Json rows = Json::array();
    for (const auto &contact : m_data.contacts["contacts"]) {
        if (num(contact, "_line") != c.line)
            continue;
        // A groupSeq of 0 or -1 means no group filter, and so does text that is not a number,
        // since it converts to 0.
        if (byGroup && groupSeq != 0 && groupSeq != -1) {
            const Json &groups = contact["_groups"];
            const bool member = std::find(groups.begin(), groups.end(), Json(groupSeq)) != groups.end();
            // For a card with "_groups" [201, 207], groupSeq 207 keeps it and groupSeq 208 skips
            // it. When the group asked for is the "EMPTY" one, that card is skipped and a card
            // with [] is kept.
            if (emptyGroup ? !groups.empty() : !member)
                continue;
        }
        if (!keyword.isEmpty()) {
            // The keyword may match the name, ignoring case, or a part of any number. Numbers are
            // compared as stored, so a keyword typed with hyphens finds none stored without them.
            bool hit = q(contact["contactName"]).contains(keyword, Qt::CaseInsensitive);
            for (const auto &n : contact["numbers"])
                hit |= q(n["contactMobile"]).contains(keyword);
            if (!hit)
                continue;
        }
        rows.push_back(m_data.cardView(contact));
    }
    // Names are ordered by the rules of the locale, not by character code. Equal names keep their
    // stored order, so page borders do not shift between requests while the records stay
    // unchanged.
    std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
        return QString::localeAwareCompare(q(a["contactName"]), q(b["contactName"])) < 0;
    });
    const Page p = paged(rows, c.request);
    // totalElements counts the rows left after both filters, not all cards of the line.
    return m_data.ok(Json{{"content", p.rows},
                          {"totalPages", p.totalPages},
                          {"totalElements", p.totalElements},
                          {"last", p.last}});
}

Reply SeededContacts::unregisterDetail(SeededCall &c) {
    const QString number = c.request.queryValue(QStringLiteral("phoneNumber"));
    Json rows = Json::array();
    // The activity is looked up by the number alone, so this also works for a number that is on no
    // card.
    for (const auto &r : activityRows(m_data.calls["calls"], m_data.messages["messages"], c.line, {number}))
        rows.push_back(callDataView(m_data.withPartyFields(r, c.line)));
    const Page p = paged(rows, c.request);
    Json mobile = Json::object();
    // A number without a card still gets a card-shaped reply: ids are 0, the name is null and
    // isModify is false, so a client can show it like a contact but not edit it.
    mobile["contactSeq"] = 0;
    mobile["groupSeq"] = 0;
    mobile["contactMobile"] = s(number);
    // roomFor() gives an empty text when no room exists, and the reply carries null in that case.
    mobile["roomId"] = nullIfEmpty(s(m_data.roomFor(c.line, number)));
    mobile["clazzSeq"] = 0;
    Json card = Json::object();
    card["clazzSeq"] = 0;
    card["contactName"] = nullptr;
    card["isModify"] = false;
    // array() keeps the list around its single entry, as contactMobileList is a list even for one
    // number.
    card["contactMobileList"] = Json::array({mobile});
    card["contactSeq"] = 0;
    card["contactMobile"] = s(number);
    card["roomId"] = mobile["roomId"];
    // Paging applies to the activity; the card's own fields are the same on each page.
    card["contactCallList"] = {{"content", p.rows}, {"totalPages", p.totalPages}};
    return m_data.ok(card);
}

Reply SeededContacts::contactDetail(SeededCall &c) {
    const qint64 contactSeq = c.numbers.value(0);
    for (const auto &contact : m_data.contacts["contacts"]) {
        if (num(contact, "_line") != c.line || num(contact, "contactSeq") != contactSeq)
            continue;
        // All numbers of the card are gathered first, so a student's history includes the calls
        // and messages with the guardians, merged by time.
        QStringList numbers;
        for (const auto &n : contact["numbers"])
            numbers.append(q(n["contactMobile"]));
        Json rows = Json::array();
        for (const auto &r :
             activityRows(m_data.calls["calls"], m_data.messages["messages"], c.line, numbers))
            rows.push_back(callDataView(m_data.withPartyFields(r, c.line)));
        const Page p = paged(rows, c.request);
        Json card = m_data.cardView(contact);
        // card is a separate value returned by cardView(), so the activity is attached to the
        // reply and not to the stored contact.
        card["contactCallList"] = {{"content", p.rows}, {"totalPages", p.totalPages}};
        return m_data.ok(card);
    }
    // Reached as well when the card exists on another line.
    return m_data.fail(QStringLiteral("404"), QStringLiteral("연락처를 찾을 수 없습니다."));
}

Reply SeededContacts::addGeneral(SeededCall &c) {
    const QString name = c.request.queryValue(QStringLiteral("contactName")).trimmed();
    const Json numbers = numbersFromQuery(c.request, false);
    if (name.isEmpty())
        return m_data.fail(QStringLiteral("400"), QStringLiteral("이름을 입력하세요."));
    if (!numbersValid(numbers))
        return m_data.fail(QStringLiteral("400"), QStringLiteral("전화번호를 확인하세요."));
    Json groups = Json::array();
    // The group is optional. Without it "_groups" stays empty, and the card is listed under the
    // "EMPTY" group.
    if (c.request.hasQuery(QStringLiteral("groupSeq"))) {
        const qint64 groupSeq = c.request.queryValue(QStringLiteral("groupSeq")).toLongLong();
        // Tested before the card is stored, so "_groups" never starts with an id that
        // editableGroup() does not find.
        if (!editableGroup(m_data.contacts["groups"], c.line, groupSeq))
            return m_data.fail(QStringLiteral("400"), QStringLiteral("선택할 수 없는 그룹입니다."));
        groups.push_back(groupSeq);
    }
    // Takes two ids in turn: with seq at 10000, clazzSeq becomes 10001 and contactSeq 10002.
    // Deletion and membership go by clazzSeq, contactDetail() goes by contactSeq, and
    // modifyContact() needs both.
    m_data.contacts["contacts"].push_back({{"_line", c.line},
                                           {"_groups", groups},
                                           {"clazzSeq", m_data.nextSeq()},
                                           {"contactSeq", m_data.nextSeq()},
                                           {"contactName", s(name)},
                                           {"contactSection", "PERSONAL"},
                                           {"contactType", "GENERAL"},
                                           {"isModify", true},
                                           {"numbers", numbers}});
    return m_data.ok();
}

Reply SeededContacts::addStudent(SeededCall &c) {
    const QString name = c.request.queryValue(QStringLiteral("contactName")).trimmed();
    const Json numbers = numbersFromQuery(c.request, true);
    const QString section = c.request.queryValue(QStringLiteral("groupSection"));
    if (name.isEmpty())
        return m_data.fail(QStringLiteral("400"), QStringLiteral("이름을 입력하세요."));
    if (!numbersValid(numbers))
        return m_data.fail(QStringLiteral("400"), QStringLiteral("전화번호를 확인하세요."));
    // Unlike addGeneral(), the caller picks the section, so it must be one of the two known codes;
    // a missing one is refused.
    if (section != QLatin1String("SCHOOL") && section != QLatin1String("PERSONAL"))
        return m_data.fail(QStringLiteral("400"), QStringLiteral("연락처 구분이 올바르지 않습니다."));
    // isModify is true even for a SCHOOL card made here, so it can be changed and deleted later.
    // Its section still keeps it out of groupMemberAdd().
    m_data.contacts["contacts"].push_back({{"_line", c.line},
                                           {"_groups", Json::array()},
                                           {"clazzSeq", m_data.nextSeq()},
                                           {"contactSeq", m_data.nextSeq()},
                                           {"contactName", s(name)},
                                           {"contactSection", s(section)},
                                           {"contactType", "STUDENT"},
                                           {"isModify", true},
                                           {"numbers", numbers}});
    return m_data.ok();
}

Reply SeededContacts::modifyGeneral(SeededCall &c) {
    return modifyContact(c, false);
}

Reply SeededContacts::modifyStudent(SeededCall &c) {
    return modifyContact(c, true);
}

Reply SeededContacts::modifyContact(SeededCall &c, bool student) {
    for (auto &contact : m_data.contacts["contacts"]) {
        // Both ids have to name the same card; a pair from two different cards ends in the 404
        // below.
        if (num(contact, "_line") != c.line || num(contact, "clazzSeq") != c.numbers[0] ||
            num(contact, "contactSeq") != c.numbers[1])
            continue;
        // A card without isModify counts as locked. The type must fit the route, because
        // numbersFromQuery() builds other keys for a student than for a general card.
        if (!contact.value("isModify", false) ||
            str(contact, "contactType") != (student ? "STUDENT" : "GENERAL"))
            return m_data.fail(QStringLiteral("403"), QStringLiteral("수정할 수 없는 연락처입니다."));
        const QString name = c.request.queryValue(QStringLiteral("contactName")).trimmed();
        const Json numbers = numbersFromQuery(c.request, student);
        if (name.isEmpty() || !numbersValid(numbers))
            return m_data.fail(QStringLiteral("400"), QStringLiteral("이름과 전화번호를 확인하세요."));
        contact["contactName"] = s(name);
        // Replaces the whole list: a number the query leaves out is removed from the card, so a
        // client has to send all the numbers it wants to keep.
        contact["numbers"] = numbers;
        // A student's groups are not touched here. For a general card the query's group replaces
        // the list, so a card in [207, 10001] sent without groupSeq ends up in no group.
        if (!student) {
            const bool grouped = c.request.hasQuery(QStringLiteral("groupSeq"));
            const qint64 groupSeq = c.request.queryValue(QStringLiteral("groupSeq")).toLongLong();
            if (grouped && !editableGroup(m_data.contacts["groups"], c.line, groupSeq))
                return m_data.fail(QStringLiteral("400"), QStringLiteral("선택할 수 없는 그룹입니다."));
            contact["_groups"] = grouped ? Json::array({groupSeq}) : Json::array();
        }
        return m_data.ok(Json{{"contactSeq", num(contact, "contactSeq")}});
    }
    return m_data.fail(QStringLiteral("404"), QStringLiteral("연락처를 찾을 수 없습니다."));
}

Reply SeededContacts::deleteContacts(SeededCall &c) {
    bool valid = false;
    const QList<qint64> cards = intList(parseBody(c.request), "clazzSeq", valid);
    // An empty list is refused here, unlike in groupMemberAdd().
    if (!valid || cards.isEmpty())
        return m_data.fail(QStringLiteral("400"), QStringLiteral("삭제할 연락처를 선택하세요."));
    Json &all = m_data.contacts["contacts"];
    // A first pass looks for locked cards before anything is removed, so one locked card among ten
    // leaves all ten in place. Ids that match no card are ignored.
    for (const auto &contact : all)
        if (num(contact, "_line") == c.line && cards.contains(num(contact, "clazzSeq")) &&
            !contact.value("isModify", false))
            return m_data.fail(QStringLiteral("403"), QStringLiteral("삭제할 수 없는 연락처가 있습니다."));
    // The remaining cards are copied to a new array in their order, which avoids erasing from the
    // array while it is being walked. Cards of other lines are kept whatever their clazzSeq is.
    Json kept = Json::array();
    for (const auto &contact : all)
        if (num(contact, "_line") != c.line || !cards.contains(num(contact, "clazzSeq")))
            kept.push_back(contact);
    all = kept;
    return m_data.ok();
}

Reply SeededContacts::groupList(SeededCall &c) {
    Json rows = Json::array();
    for (const auto &g : m_data.contacts["groups"]) {
        if (num(g, "_line") != c.line)
            continue;
        const qint64 seq = num(g, "groupSeq");
        const bool empty = str(g, "groupType") == "EMPTY";
        qint64 count = 0;
        for (const auto &contact : m_data.contacts["contacts"]) {
            if (num(contact, "_line") != c.line)
                continue;
            const Json &groups = contact["_groups"];
            // Uses the same rule as contactList(), so the count agrees with the rows that list
            // gives for the group: cards without a group for the "EMPTY" one, cards holding the id
            // for the others. Each match adds 1. A change to one rule needs the same change in the
            // other.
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
    return m_data.ok(rows);
}

Reply SeededContacts::groupAdd(SeededCall &c) {
    const QString name = c.request.queryValue(QStringLiteral("groupName")).trimmed();
    if (name.isEmpty())
        return m_data.fail(QStringLiteral("400"), QStringLiteral("그룹명을 입력하세요."));
    // Names are unique within a line, and school groups count too. The comparison is exact after
    // trimming, so names that differ in case are two groups.
    for (const auto &g : m_data.contacts["groups"])
        if (num(g, "_line") == c.line && q(g["groupName"]) == name)
            return m_data.fail(QStringLiteral("409"), QStringLiteral("이미 있는 그룹명입니다."));
    m_data.contacts["groups"].push_back({{"_line", c.line},
                                         {"groupSeq", m_data.nextSeq()},
                                         {"groupName", s(name)},
                                         {"groupSection", "PERSONAL"},
                                         {"groupType", "GENERAL"}});
    return m_data.ok();
}

Reply SeededContacts::groupEdit(SeededCall &c) {
    const QString name = c.request.queryValue(QStringLiteral("groupName")).trimmed();
    // The pointer is used until the rename at the end, which works because nothing is added to or
    // removed from the groups in between.
    Json *g = editableGroup(m_data.contacts["groups"], c.line, c.numbers.value(0));
    if (!g)
        return m_data.fail(QStringLiteral("403"), QStringLiteral("수정할 수 없는 그룹입니다."));
    if (name.isEmpty())
        return m_data.fail(QStringLiteral("400"), QStringLiteral("그룹명을 입력하세요."));
    // The group itself is left out by address, so saving it with its unchanged name is not taken
    // for a duplicate.
    for (const auto &other : m_data.contacts["groups"])
        if (&other != g && num(other, "_line") == c.line && q(other["groupName"]) == name)
            return m_data.fail(QStringLiteral("409"), QStringLiteral("이미 있는 그룹명입니다."));
    (*g)["groupName"] = s(name);
    return m_data.ok();
}

Reply SeededContacts::groupDelete(SeededCall &c) {
    const Json body = parseBody(c.request);
    bool valid = false;
    const QList<qint64> seqs = intList(body, "groupSeq", valid);
    // "D" deletes the groups and keeps their cards; "A" deletes the cards in them as well. There
    // is no default, so a request without the flag is refused.
    const std::string flag = body.is_object() ? str(body, "flag") : std::string();
    if (!valid || seqs.isEmpty())
        return m_data.fail(QStringLiteral("400"), QStringLiteral("삭제할 그룹을 선택하세요."));
    if (flag != "D" && flag != "A")
        return m_data.fail(QStringLiteral("400"), QStringLiteral("삭제 방식을 선택하세요."));
    // All ids are checked before the first removal: one unknown or school group in the list leaves
    // every group and card as it was.
    for (const qint64 seq : seqs)
        if (!editableGroup(m_data.contacts["groups"], c.line, seq))
            return m_data.fail(QStringLiteral("403"), QStringLiteral("삭제할 수 없는 그룹입니다."));
    Json keptGroups = Json::array();
    for (const auto &g : m_data.contacts["groups"])
        if (num(g, "_line") != c.line || !seqs.contains(num(g, "groupSeq")))
            keptGroups.push_back(g);
    m_data.contacts["groups"] = keptGroups;
    Json keptContacts = Json::array();
    // Each contact is a copy; the edited ones are collected in keptContacts, which replaces the
    // stored array at the end.
    for (auto contact : m_data.contacts["contacts"]) {
        Json groups = Json::array();
        bool member = false;
        for (const auto &g : contact["_groups"]) {
            // The line is part of the test, so cards of other lines keep their groups and never
            // count as members.
            const bool deleted = num(contact, "_line") == c.line && seqs.contains(g.get<qint64>());
            member |= deleted;
            if (!deleted)
                groups.push_back(g);
        }
        contact["_groups"] = groups;
        // Take a card with "_groups" [207, 10001] when 207 is deleted. With "D" it stays, with
        // [10001]. With "A" it goes, although it is also in 10001. A card that is not modifiable
        // stays in both cases and just loses 207.
        if (!(member && flag == "A" && contact.value("isModify", false)))
            keptContacts.push_back(contact);
    }
    m_data.contacts["contacts"] = keptContacts;
    return m_data.ok();
}

Reply SeededContacts::groupMemberAdd(SeededCall &c) {
    const Json body = parseBody(c.request);
    bool valid = false;
    const QList<qint64> cards = intList(body, "clazzSeq", valid);
    // A missing groupSeq, or one sent as text, becomes 0 and is then looked up like any other id.
    const qint64 seq = body.is_object() ? num(body, "groupSeq") : 0;
    if (!valid || !editableGroup(m_data.contacts["groups"], c.line, seq))
        return m_data.fail(QStringLiteral("400"), QStringLiteral("그룹 또는 연락처가 올바르지 않습니다."));
    for (auto &contact : m_data.contacts["contacts"]) {
        if (num(contact, "_line") != c.line || !cards.contains(num(contact, "clazzSeq")))
            continue;
        if (str(contact, "contactSection") != "PERSONAL")
            return m_data.fail(QStringLiteral("403"),
                               QStringLiteral("학교 연락처는 그룹에 추가할 수 없습니다."));
        Json &groups = contact["_groups"];
        // Keeps each id once in "_groups", so adding the same card again changes nothing.
        if (std::find(groups.begin(), groups.end(), Json(seq)) == groups.end())
            groups.push_back(seq);
    }
    return m_data.ok();
}

Reply SeededContacts::groupMemberDelete(SeededCall &c) {
    const Json body = parseBody(c.request);
    bool valid = false;
    const QList<qint64> cards = intList(body, "clazzSeq", valid);
    const qint64 seq = body.is_object() ? num(body, "groupSeq") : 0;
    // An empty clazzSeq list passes, as valid covers just its form; the loop then finds no card
    // and the reply is a success.
    if (!valid || !editableGroup(m_data.contacts["groups"], c.line, seq))
        return m_data.fail(QStringLiteral("400"), QStringLiteral("그룹 또는 연락처가 올바르지 않습니다."));
    for (auto &contact : m_data.contacts["contacts"]) {
        if (num(contact, "_line") != c.line || !cards.contains(num(contact, "clazzSeq")))
            continue;
        // The other groups keep their order. A card that was not in the group gets an equal list
        // back, so repeating the request does no harm. A card that loses its last group moves to
        // the "EMPTY" one without further work.
        Json kept = Json::array();
        for (const auto &g : contact["_groups"])
            if (g.get<qint64>() != seq)
                kept.push_back(g);
        contact["_groups"] = kept;
    }
    return m_data.ok();
}

} // namespace marvik::sandbox
