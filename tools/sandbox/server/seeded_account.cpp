/*
 * Answers sign-in, PC settings, monthly usage and sender-number requests from the account and line
 * records in the shared SeedData. addRoutes() ties paths to handlers, which take their input from
 * the query and reply through ok() or fail(). putPcSetting() and sendNumberModify() write into
 * those shared records, so the matching reads return the new values afterwards. Searching and
 * changing sender numbers both rely on messageNumbersOf(), which keeps the numbers offered and the
 * numbers accepted in step.
 */
#include "seeded_account.h"

#include <QDate>
#include <QRandomGenerator>

#include <algorithm>

namespace marvik::sandbox {

using namespace seed_json;

namespace {

// The numbers a line may send texts from: its own list when the seed gives one, else its
// numbers that are not ARS numbers.
Json messageNumbersOf(const Json &line, const Json &notice) {
    // A list given by the seed wins even when it is empty; the filter below runs only if the key
    // is absent.
    if (notice.contains("messageNumberList"))
        return notice["messageNumberList"];
    Json numbers = Json::array();
    // An entry without a type reads as "" and is kept. A line whose numbers are all of type "ARS"
    // ends with an empty list, a case sendNumberModify() handles separately.
    for (const auto &n : line["sendNumberList"])
        if (str(n, "type") != "ARS")
            numbers.push_back(n);
    return numbers;
}

} // namespace

void SeededAccount::addRoutes(SeededRoutes &routes) {
    routes.add("POST", "/authorize/pc-user", this, &SeededAccount::login, false);
    routes.add("GET", "/user/info", this, &SeededAccount::userInfo);
    routes.add("GET", "/user/password-confirm", this, &SeededAccount::passwordConfirm);
    routes.add("GET", "/user/pc-setting", this, &SeededAccount::getPcSetting);
    routes.add("PUT", "/user/pc-setting", this, &SeededAccount::putPcSetting);
    routes.add("GET", "/user/call-message-usage", this, &SeededAccount::usage);
    routes.add("GET", "/user/send-number-search/{line}", this, &SeededAccount::sendNumberSearch);
    routes.add("POST", "/user/send-number-modify/{line}", this, &SeededAccount::sendNumberModify);
    routes.add("GET", "/app/version/windows", this, &SeededAccount::version, false);
}

Reply SeededAccount::login(SeededCall &c) {
    const QString id = c.request.queryValue(QStringLiteral("loginId"));
    const QString pw = c.request.queryValue(QStringLiteral("loginPw"));
    // A wrong id and a wrong password give the same reply, so the client cannot tell which one
    // failed.
    if (id != m_data.options.userId || pw != m_data.options.password)
        return m_data.fail(QStringLiteral("401"),
                           QStringLiteral("아이디 또는 비밀번호가 일치하지 않습니다."));
    // The buffer may start uninitialized because the next line fills all of it: 24 / 4 = 6 words
    // of 4 bytes. Keep the size a multiple of 4, or the remaining bytes stay unset. In hex the
    // token has 48 characters.
    QByteArray raw(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), raw.size() / 4);
    m_data.lastToken = QString::fromLatin1(raw.toHex());
    // lastToken holds just the newest token, while the set collects them, so a second sign-in does
    // not end the first session.
    m_data.tokens.insert(m_data.lastToken);
    Json data = Json::object();
    data["user"] = m_data.userView();
    data["token"] = s(m_data.lastToken);
    data["integrateId"] = m_data.account["integrateId"];
    data["integrateName"] = m_data.account["integrateName"];
    return m_data.ok(data);
}

Reply SeededAccount::userInfo(SeededCall &c) {
    Json data = Json::object();
    data["user"] = m_data.userView();
    // Skips the 7 characters of "Bearer " and returns the caller's own token. lastToken would be
    // wrong here once another sign-in has followed.
    data["token"] = c.request.header("Authorization").mid(7).toStdString();
    data["integrateId"] = m_data.account["integrateId"];
    data["integrateName"] = m_data.account["integrateName"];
    return m_data.ok(data);
}

Reply SeededAccount::passwordConfirm(SeededCall &c) {
    if (c.request.queryValue(QStringLiteral("userPw")) != m_data.options.password)
        return m_data.fail(QStringLiteral("401"), QStringLiteral("비밀번호가 일치하지 않습니다."));
    return m_data.ok();
}

Reply SeededAccount::getPcSetting(SeededCall &) {
    return m_data.ok(m_data.account["pcSetting"]);
}

Reply SeededAccount::putPcSetting(SeededCall &c) {
    bool okDial = false, okStandby = false;
    // The flags separate a missing or unreadable value from a real 0: "0" is accepted, while an
    // absent parameter is refused.
    const qint64 dial = c.request.queryValue(QStringLiteral("dialTimeout")).toLongLong(&okDial);
    const qint64 standby = c.request.queryValue(QStringLiteral("standbyTime")).toLongLong(&okStandby);
    if (!okDial || !okStandby || dial < 0 || standby < 0)
        return m_data.fail(QStringLiteral("400"), QStringLiteral("설정 값이 올바르지 않습니다."));
    // The whole record is replaced, not merged, which is why both values are required even when
    // one of them has not changed.
    m_data.account["pcSetting"] = {{"dialTimeout", dial}, {"standbyTime", standby}};
    return m_data.ok(m_data.account["pcSetting"]);
}

Reply SeededAccount::usage(SeededCall &c) {
    const QString month = c.request.queryValue(QStringLiteral("useDate"));
    // Checks the form, not the calendar: "202513" passes and then gets the empty record, since it
    // equals neither month with data.
    if (month.size() != 6 || !std::all_of(month.begin(), month.end(), [](QChar ch) { return ch.isDigit(); }))
        return m_data.fail(QStringLiteral("400"), QStringLiteral("조회 월이 올바르지 않습니다."));
    return m_data.ok(usageOfMonth(month));
}

Json SeededAccount::usageOfMonth(const QString &month) const {
    // Read once, so both comparisons use the same day even when midnight passes between them.
    const QDate today = QDate::currentDate();
    if (month == today.toString(QStringLiteral("yyyyMM")))
        return m_data.account["usage"];
    // addMonths() shortens the day where needed, so 31 March gives the last day of February and
    // not a day in March; from January it goes to December of the year before.
    if (month == today.addMonths(-1).toString(QStringLiteral("yyyyMM")))
        return m_data.account["usagePreviousMonth"];
    // A month without data: a readable record with no allowances and no rows.
    return {{"schoolFree", Json::object()},
            {"personalFree", Json::object()},
            {"limitData", Json::object()},
            {"usage", Json::array()},
            {"unLimit", false}};
}

Reply SeededAccount::sendNumberSearch(SeededCall &c) {
    const Json &line = *m_data.lineRecord(c.line);
    const Json &notice = m_data.account["sendNumberNotice"][std::to_string(c.line)];
    Json data = Json::object();
    data["baseSendNumber"] = line["baseSendNumber"];
    data["baseMessageNumber"] = line["baseMessageNumber"];
    data["isSendNumberNoticeMessageSend"] = notice["isSendNumberNoticeMessageSend"];
    data["sendNumberNoticeMessageSendContent"] = notice["sendNumberNoticeMessageSendContent"];
    data["sendNumberList"] = line["sendNumberList"];
    data["messageNumberList"] = messageNumbersOf(line, notice);
    return m_data.ok(data);
}

Reply SeededAccount::sendNumberModify(SeededCall &c) {
    Json &line = *m_data.lineRecord(c.line);
    Json &notice = m_data.account["sendNumberNotice"][std::to_string(c.line)];
    const std::string base = s(c.request.queryValue(QStringLiteral("baseSendNumber")));
    const std::string message = s(c.request.queryValue(QStringLiteral("baseMessageNumber")));
    const QString autoSend = c.request.queryValue(QStringLiteral("isSendNumberAutoSend"));
    // An ARS line sends its texts from the number its calls show.
    const bool arsLine = line.value("isArs", false) == true;
    // The flags gather matches with |=, so a later entry that differs does not clear an earlier
    // hit.
    bool baseKnown = false, messageKnown = false;
    for (const auto &n : line["sendNumberList"]) {
        baseKnown |= str(n, "sendNumber") == base;
        // On an ARS line the text number may be any entry of sendNumberList, including "ARS" ones.
        // Without this, a line with nothing but "ARS" numbers could never pass, because
        // messageNumbersOf() filters them out.
        messageKnown |= arsLine && str(n, "sendNumber") == message;
    }
    for (const auto &n : messageNumbersOf(line, notice))
        messageKnown |= str(n, "sendNumber") == message;
    // Everything is checked before the first write, so a refused request leaves the line and its
    // notice as they were. A missing isSendNumberAutoSend is refused too, not read as false.
    if (!baseKnown || !messageKnown ||
        (autoSend != QLatin1String("true") && autoSend != QLatin1String("false")))
        return m_data.fail(QStringLiteral("400"), QStringLiteral("발신번호 설정이 올바르지 않습니다."));
    // line and notice are references into the shared records, so these assignments are what
    // sendNumberSearch() returns next.
    line["baseSendNumber"] = base;
    line["baseMessageNumber"] = message;
    // Stored as a JSON boolean, though the query carries it as text.
    notice["isSendNumberNoticeMessageSend"] = autoSend == QLatin1String("true");
    notice["sendNumberNoticeMessageSendContent"] = s(c.request.queryValue(QStringLiteral("autoSendContent")));
    return m_data.ok();
}

Reply SeededAccount::version(SeededCall &) {
    return m_data.ok(m_data.account["version"]);
}

} // namespace marvik::sandbox
