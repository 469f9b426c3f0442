// Pages of calls grouped by day: header rows, markers, and cards that stay whole across pages.
// Rows are written "<day><marker>": "H2" a header of 2 March, "2t" a row of 2 March marked top
// (o one, t top, m middle, b bottom).
#include "network/parser/day_grouping.h"

#include <QtTest>

using namespace marvik::data;

namespace {

// Checks how groupByDay() merges a received page into an existing list, and how dayKey() reduces a
// time to its day. The page cases go through text: rowsOf() turns tokens into rows, groupByDay()
// changes the list in place, and tokensOf() writes the result back as tokens for one comparison.
// Both directions rely on timeOf(), whose fixed layout takes a single digit for the day. The other
// tests cover absent pages, rows without a time and messages, which carry their day in another
// field.
QString timeOf(QChar day) {
    return QStringLiteral("2024-03-0%1 10:00:00").arg(day);
}

// Headers are a case of their own because they are written with a capital H. Other markers give
// their first letter, and an empty marker gives nothing, so an unmarked row shows as its bare day.
QString letterOf(const QString &marker) {
    return marker == ViewType::date ? QStringLiteral("H") : marker.left(1);
}

QList<CallData> rowsOf(const QString &tokens) {
    QList<CallData> rows;
    // Skipping empty parts makes an empty string give an empty list instead of one broken token.
    for (const auto &token : tokens.split(u' ', Qt::SkipEmptyParts)) {
        CallData row;
        if (token.startsWith(u'H')) {
            row.callTime = timeOf(token.at(1));
            row.viewType = ViewType::date;
        } else {
            row.callTime = timeOf(token.at(0));
            // Finds the marker by its first letter, which works because the four start
            // differently: "2t" gives day 2 and top. A token without a letter leaves the marker
            // empty.
            for (const auto &m : {ViewType::one, ViewType::top, ViewType::middle, ViewType::bottom})
                if (token.size() > 1 && m.startsWith(token.at(1)))
                    row.viewType = m;
        }
        rows.append(row);
    }
    return rows;
}

QString tokensOf(const QList<CallData> &rows) {
    QStringList tokens;
    for (const auto &row : rows) {
        // Position 9 is the last digit of the day: in "2024-03-02 10:00:00" it is the 2. A row
        // without a time shows as a question mark.
        const QChar day = row.callTime ? row.callTime->at(9) : u'?';
        tokens.append(row.viewType == ViewType::date ? QStringLiteral("H") + day
                                                     : QString(day) + letterOf(row.viewType));
    }
    return tokens.join(u' ');
}

} // namespace

class TestDayGrouping : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pages_data();
    void pages();
    void absentPage();
    void rowWithoutTimeLeavesTheListAlone();
    void messagesGroupBySendDate();
    void dayKeys_data();
    void dayKeys();
};

void TestDayGrouping::pages_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("page"); // days of the received rows
    QTest::addColumn<bool>("firstPage");
    QTest::addColumn<QString>("after");

    // A first page replaces the list, so even an empty one clears it. The next case differs in the
    // flag alone and keeps the list.
    QTest::newRow("page 1 empty clears") << "H2 2o"
                                         << "" << true << "";
    QTest::newRow("page 3 empty keeps") << "H2 2o"
                                        << "" << false << "H2 2o";
    QTest::newRow("one row") << ""
                             << "2" << true << "H2 2o";
    QTest::newRow("two rows one day") << ""
                                      << "2 2" << true << "H2 2t 2b";
    // The old rows of day 9 must vanish, which shows that a first page does not append to them.
    QTest::newRow("three rows one day") << "H9 9o"
                                        << "2 2 2" << true << "H2 2t 2m 2b";
    QTest::newRow("two days") << ""
                              << "2 1" << true << "H2 2o H1 1o";
    QTest::newRow("two then one") << ""
                                  << "2 2 1" << true << "H2 2t 2b H1 1o";
    QTest::newRow("one then two") << ""
                                  << "3 2 2" << true << "H3 3o H2 2t 2b";
    QTest::newRow("three days") << ""
                                << "3 2 2 2 1" << true << "H3 3o H2 2t 2m 2b H1 1o";
    // A later page that continues the last day joins its card.
    QTest::newRow("continues a day") << "H2 2t 2b"
                                     << "2 2" << false << "H2 2t 2m 2m 2b";
    // The old row of day 1 was a card of its own. Once two more arrive it has to change from one
    // to top, and no second header may appear for that day.
    QTest::newRow("continues a lone row") << "H2 2t 2b H1 1o"
                                          << "1 1" << false << "H2 2t 2b H1 1t 1m 1b";
    QTest::newRow("continues with one row") << "H2 2o"
                                            << "2" << false << "H2 2t 2b";
    // The old bottom row becomes a middle one, the new row of day 2 closes the card, and day 1
    // then starts under its own header.
    QTest::newRow("continues with its only row") << "H2 2t 2b"
                                                 << "2 1" << false << "H2 2t 2m 2b H1 1o";
    QTest::newRow("continues a lone row with one") << "H3 3o H2 2o"
                                                   << "2 1 1" << false << "H3 3o H2 2t 2b H1 1t 1b";
    // A later page that starts a new day gets its header and leaves the old card closed.
    QTest::newRow("new day") << "H2 2o"
                             << "1 1" << false << "H2 2o H1 1t 1b";
    QTest::newRow("new day one row") << "H2 2t 2b"
                                     << "1" << false << "H2 2t 2b H1 1o";
    // With no last row to continue, a later page is grouped as if it were the first.
    QTest::newRow("later page onto nothing") << ""
                                             << "1" << false << "H1 1o";
}

void TestDayGrouping::pages() {
    QFETCH(QString, before);
    QFETCH(QString, page);
    QFETCH(bool, firstPage);
    QFETCH(QString, after);

    QList<CallData> list = rowsOf(before);
    QList<CallData> received;
    // Numbers the received rows from 1, so none has callSeq 0. The check at the end can then tell
    // a header built for its time from a copy of a whole row.
    for (const auto &day : page.split(u' ', Qt::SkipEmptyParts))
        received.append(CallData{.callSeq = received.size() + 1, .callTime = timeOf(day.at(0))});
    groupByDay(list, std::optional(received), firstPage);
    QCOMPARE(tokensOf(list), after);
    // Headers carry only the time of the row they head.
    for (const auto &row : list)
        if (row.viewType == ViewType::date)
            QCOMPARE(row.callSeq, 0);
}

void TestDayGrouping::absentPage() {
    QList<CallData> list = rowsOf(QStringLiteral("H2 2o"));
    // An absent page behaves like an empty one: it keeps the list on a later page and clears it on
    // the first. The type is spelled out because it cannot be deduced from nullopt.
    groupByDay<CallData>(list, std::nullopt, false);
    QCOMPARE(tokensOf(list), QStringLiteral("H2 2o"));
    groupByDay<CallData>(list, std::nullopt, true);
    QVERIFY(list.isEmpty());
}

void TestDayGrouping::rowWithoutTimeLeavesTheListAlone() {
    QList<CallData> list = rowsOf(QStringLiteral("H2 2o"));
    // The first row is good and would join the card of day 2; the second has no time to compare.
    const QList<CallData> page{CallData{.callSeq = 1, .callTime = timeOf(u'2')}, CallData{.callSeq = 2}};
    try {
        groupByDay(list, std::optional(page), false);
        QFAIL("grouped a row without its time");
    } catch (const ReadError &e) {
        // The index counts within the received page, not within the list it would be added to.
        QCOMPARE(e.path(), QStringLiteral("content[1].callTime"));
    }
    // The good first row must not have been added either: the page goes in whole or not at all.
    QCOMPARE(tokensOf(list), QStringLiteral("H2 2o"));

    // A lone first page needs no comparison.
    QList<CallData> fresh;
    groupByDay(fresh, std::optional(QList<CallData>{CallData{.callSeq = 1}}), true);
    // The row gets its header although it has no time, since there is no neighbour to compare it
    // with.
    QCOMPARE(fresh.size(), 2);
    QCOMPARE(fresh[1].viewType, ViewType::one);
}

void TestDayGrouping::messagesGroupBySendDate() {
    QList<MessageData> list;
    // Two messages on two days make four rows: header, message, header, message.
    const QList<MessageData> page{MessageData{.messageSeq = 1, .sendDate = timeOf(u'2')},
                                  MessageData{.messageSeq = 2, .sendDate = timeOf(u'1')}};
    groupByDay(list, std::optional(page), true);
    QCOMPARE(list.size(), 4);
    QCOMPARE(list[0].viewType, ViewType::date);
    QCOMPARE(*list[0].sendDate, timeOf(u'2'));
    QCOMPARE(list[1].messageSeq, 1);
    QCOMPARE(list[1].viewType, ViewType::one);
    QCOMPARE(list[2].viewType, ViewType::date);
}

// The key is the date without its dashes, whatever follows it. Text that does not start with a
// date gives an empty key instead of an error.
void TestDayGrouping::dayKeys_data() {
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("day");
    QTest::newRow("server form") << "2024-03-05 10:20:00"
                                 << "20240305";
    QTest::newRow("ISO with T") << "2024-03-05T23:59:59"
                                << "20240305";
    QTest::newRow("with milliseconds") << "2024-03-05 00:00:00.123"
                                       << "20240305";
    QTest::newRow("date only") << "2024-03-05"
                               << "20240305";
    QTest::newRow("junk") << "어제"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDayGrouping::dayKeys() {
    QFETCH(QString, time);
    QFETCH(QString, day);
    QCOMPARE(dayKey(time), day);
}

// Runs without a GUI application, since the grouping works on plain data.
QTEST_GUILESS_MAIN(TestDayGrouping)
#include "tst_day_grouping.moc"
