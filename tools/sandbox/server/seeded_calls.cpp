/*
 * Serves call history, recordings and transcripts from the shared call records, and adds an
 * outgoing call when a number check succeeds. The two history lists follow one path: select rows
 * of the line, join the contact's fields, reduce them to the service's keys, sort newest first,
 * then cut a page. Because phoneNumberCheck() appends to the array that callList() reads, a
 * checked call shows up in the next listing.
 */
#include "seeded_calls.h"

#include <algorithm>

namespace marvik::sandbox {

using namespace seed_json;

void SeededCalls::addRoutes(SeededRoutes &routes) {
    routes.add("GET", "/call/list/{line}", this, &SeededCalls::callList);
    routes.add("GET", "/call/record-list/{line}", this, &SeededCalls::recordList);
    routes.add("GET", "/call/record-list/{line}/{n}", this, &SeededCalls::recordList);
    routes.add("GET", "/call/record-text-list", this, &SeededCalls::recordTextList);
    routes.add("POST", "/call/phone-number-check", this, &SeededCalls::phoneNumberCheck);
    routes.add("POST", "/call/internet-call-log-save", this, &SeededCalls::callLogSave);
}

Reply SeededCalls::callList(SeededCall &c) {
    const std::string type = s(c.request.queryValue(QStringLiteral("callType")));
    Json rows = Json::array();
    for (const auto &call : m_data.calls["calls"])
        if (num(call, "_line") == c.line && (type.empty() || str(call, "callType") == type))
            rows.push_back(callDataView(m_data.withPartyFields(call, c.line)));
    // The times are compared as text, which needs the fixed-width format that nowText() writes.
    // Rows of the same second keep their stored order. Sorting comes before paging so that page 1
    // holds the newest calls.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json &a, const Json &b) { return str(a, "callTime") > str(b, "callTime"); });
    const Page p = paged(rows, c.request);
    return m_data.ok(Json{{"content", p.rows}, {"totalPages", p.totalPages}});
}

Reply SeededCalls::recordList(SeededCall &c) {
    // Both record-list routes end here. The one without {n} leaves numbers empty, so contactSeq is
    // 0 and the rows of all contacts stay in.
    const qint64 contactSeq = c.numbers.value(0, 0);
    Json rows = Json::array();
    for (const auto &call : m_data.calls["calls"]) {
        if (num(call, "_line") != c.line || !call.contains("record"))
            continue;
        // The contact's fields are joined before the filter, because the test below reads
        // contactSeq from the joined row.
        const Json row = callDataView(m_data.withPartyFields(call, c.line));
        if (contactSeq == 0 || num(row, "contactSeq") == contactSeq)
            rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json &a, const Json &b) { return str(a, "callTime") > str(b, "callTime"); });
    const Page p = paged(rows, c.request);
    return m_data.ok(Json{{"content", p.rows}, {"totalPages", p.totalPages}});
}

Reply SeededCalls::recordTextList(SeededCall &c) {
    const std::string callSeq = s(c.request.queryValue(QStringLiteral("callSeq")));
    // Transcripts are keyed by callSeq as text. An unknown or missing callSeq gives an empty page
    // with totalPages 0, not a failure.
    const Json lines = m_data.calls["transcripts"].value(callSeq, Json::array());
    const Page p = paged(lines, c.request);
    return m_data.ok(Json{{"content", p.rows}, {"totalPages", p.totalPages}});
}

Reply SeededCalls::phoneNumberCheck(SeededCall &c) {
    const Json body = parseBody(c.request);
    const QString caller = body.is_object() ? q(body.value("callerNumber", Json())) : QString();
    const QString callee = body.is_object() ? q(body.value("calleeNumber", Json())) : QString();
    qint64 line = 0;
    // Finds the line by the caller's number. line stays 0 when none matches, or when the body was
    // not an object, and the request is then refused.
    for (const auto &l : m_data.account["user"]["userLineList"])
        if (q(l["lineNumber"]) == caller)
            line = num(l, "userLineSeq");
    if (line == 0)
        return m_data.fail(QStringLiteral("400"), QStringLiteral("발신 회선 정보가 올바르지 않습니다."));
    if (!validNumber(callee))
        return m_data.fail(QStringLiteral("400"), QStringLiteral("연락할 전화번호를 확인하세요."));
    // The call is recorded at the check, before its outcome is known. The row has no "record" key,
    // so recordList() skips it, and the contact's fields are joined at reading time.
    m_data.calls["calls"].push_back({{"_line", line},
                                     {"callSeq", m_data.nextSeq()},
                                     {"opponentNumber", s(callee)},
                                     {"callTime", s(nowText())},
                                     {"callType", "SEND"},
                                     {"callCount", 1}});
    return m_data.ok();
}

Reply SeededCalls::callLogSave(SeededCall &) {
    // Acknowledges the log without storing it; the row for the call comes from phoneNumberCheck().
    return m_data.ok();
}

} // namespace marvik::sandbox
