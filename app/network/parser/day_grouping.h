#pragma once

#include "network/data/call_data.h"
#include "network/data/list_position.h"
#include "network/data/message_data.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// The day ("yyyyMMdd") of a server date-time text; "" when it cannot be read.
QString dayKey(const QString &dateTime);

// Which field of a row holds its date-time, and how its day-header row is made.
template <class Row> struct DayRows;

template <> struct DayRows<CallData> {
    static constexpr const char *timeKey = "callTime";
    static const std::optional<QString> &time(const CallData &row) { return row.callTime; }
    static CallData header(const CallData &row) {
        CallData h;
        h.callTime = row.callTime;
        h.viewType = ViewType::date;
        return h;
    }
};

template <> struct DayRows<MessageData> {
    static constexpr const char *timeKey = "sendDate";
    static const std::optional<QString> &time(const MessageData &row) { return row.sendDate; }
    static MessageData header(const MessageData &row) {
        return MessageData{.sendDate = row.sendDate, .viewType = ViewType::date};
    }
};

// Puts a newly received page into a list grouped by day: a header row before every new day, and
// each row marked with its place in its day's card. Page 1 replaces the list, a later page is
// appended; where a day runs across the seam, that day's markers are set anew so its card stays
// whole. An empty or absent page empties the list on page 1 and leaves it alone otherwise.
// Throws ReadError, leaving the list as it was, when a row that must be compared has no time.
template <class Row>
void groupByDay(QList<Row> &list, const std::optional<QList<Row>> &content, bool firstPage) {
    using Rows = DayRows<Row>;
    if (!content || content->isEmpty()) {
        if (firstPage)
            list.clear();
        return;
    }
    const QList<Row> &page = *content;
    const auto dayAt = [](const Row &row, const QString &where) {
        const auto &time = Rows::time(row);
        if (!time)
            throw ReadError(where + u'.' + QLatin1String(Rows::timeKey),
                            QStringLiteral("row without its time"));
        return dayKey(*time);
    };
    const auto pageDay = [&](qsizetype i) { return dayAt(page[i], QStringLiteral("content[%1]").arg(i)); };

    const bool continues =
        !firstPage && !list.isEmpty() && pageDay(0) == dayAt(list.constLast(), QStringLiteral("list.last"));

    // Runs of rows of one day; each run but a continuing first one gets a header.
    QList<qsizetype> runStarts{0};
    for (qsizetype i = 1; i < page.size(); ++i)
        if (pageDay(i) != pageDay(i - 1))
            runStarts.append(i);
    runStarts.append(page.size());

    QList<Row> grouped;
    grouped.reserve(page.size() + runStarts.size());
    for (qsizetype r = 0; r + 1 < runStarts.size(); ++r) {
        const qsizetype begin = runStarts[r];
        const qsizetype length = runStarts[r + 1] - begin;
        if (r > 0 || !continues)
            grouped.append(Rows::header(page[begin]));
        for (qsizetype k = 0; k < length; ++k) {
            grouped.append(page[begin + k]);
            grouped.last().viewType = markerInRun(k, length);
        }
    }

    if (firstPage) {
        list = grouped;
        return;
    }
    const qsizetype seam = list.size();
    list.append(grouped);
    if (!continues)
        return;
    qsizetype first = seam;
    while (first > 0 && list[first - 1].viewType != ViewType::date)
        --first;
    qsizetype end = seam;
    while (end < list.size() && list[end].viewType != ViewType::date)
        ++end;
    for (qsizetype i = first; i < end; ++i)
        list[i].viewType = markerInRun(i - first, end - first);
}

} // namespace marvik::data
