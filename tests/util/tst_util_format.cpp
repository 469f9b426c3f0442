/*
 * Pins down the text, time and number helpers of Util with tables of inputs and their exact
 * expected results. Qt Test calls a _data slot to fill the rows, then runs the slot with the same
 * base name once per row, where QFETCH reads the columns back by name and type. Tests that need a
 * current time pass their own, so the clock has no say in the result. Where a helper reports bad
 * input on standard output, captureStdout collects the text so that it can be compared too.
 */
#include "util/widgets/util.h"

#include "stdout_capture.h"

#include <QtTest>

// Qt Test finds its tests through the slot list that moc builds, and pairs a test with its rows
// purely by the _data suffix. Rename both slots together, or the test loses its table.
class TestUtilFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void phonePretty_data();
    void phonePretty();
    void countStringBytes_data();
    void countStringBytes();
    void convertTime_data();
    void convertTime();
    void formatTime_data();
    void formatTime();
    void formatDate_data();
    void formatDate();
    void formatDate2_data();
    void formatDate2();
    void dayAndYear();
    void timeDifferenceValue();
    void getNumberComma_data();
    void getNumberComma();
    void validation_data();
    void validation();
    void getJsonMap_data();
    void getJsonMap();
    void deviceChannelNeverAnswers();
};

// Hyphens in the input are dropped and the groups are cut afresh. The leading digits choose the
// length of the first group: two for 02, four for 15, 16, 18 and 05, three otherwise. The partial
// lengths matter as much as the full ones, because they fix how a number looks while it is still
// incomplete.
void TestUtilFormat::phonePretty_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("three digits") << "123"
                                  << "123";
    QTest::newRow("short after hyphens removed") << "1-2-3"
                                                 << "123";
    QTest::newRow("02 four") << "0212"
                             << "02-12";
    QTest::newRow("02 five") << "02123"
                             << "02-123";
    QTest::newRow("02 six") << "021234"
                            << "02-1234";
    // The middle group holds three digits until the number is long enough for four: 0212345 gives
    // 02, 123 and 45, nine digits give 02-123-4567, and ten give 02-1234-5678.
    QTest::newRow("02 seven") << "0212345"
                              << "02-123-45";
    QTest::newRow("02 nine") << "021234567"
                             << "02-123-4567";
    QTest::newRow("02 ten") << "0212345678"
                            << "02-1234-5678";
    // A digit beyond the full length stays in the last group; it is neither cut off nor given a
    // fourth group.
    QTest::newRow("02 eleven") << "02123456789"
                               << "02-1234-56789";
    QTest::newRow("15 eight") << "15881234"
                              << "1588-1234";
    // The first group is complete but nothing follows it, so no hyphen may be left at the end.
    QTest::newRow("16 four") << "1644"
                             << "1644";
    QTest::newRow("16 six") << "164412"
                            << "1644-12";
    QTest::newRow("18 eight") << "18005678"
                              << "1800-5678";
    QTest::newRow("05 six") << "050512"
                            << "0505-12";
    // With a four-digit head the next four digits stay together; a third group appears only in the
    // longer row below.
    QTest::newRow("05 eight") << "05051234"
                              << "0505-1234";
    QTest::newRow("05 twelve") << "050512345678"
                               << "0505-1234-5678";
    QTest::newRow("other four") << "0311"
                                << "031-1";
    QTest::newRow("other six") << "031123"
                               << "031-123";
    QTest::newRow("other seven") << "0311234"
                                 << "031-123-4";
    QTest::newRow("other ten") << "0311234567"
                               << "031-123-4567";
    QTest::newRow("mobile eleven") << "01012345678"
                                   << "010-1234-5678";
    QTest::newRow("mobile with hyphens") << "010-1234-5678"
                                         << "010-1234-5678";
    // The hyphens stand in the wrong places here, so this row fails if existing hyphens are kept
    // instead of being removed before grouping.
    QTest::newRow("mobile odd hyphens") << "0101-234-5678"
                                        << "010-1234-5678";
    // Letters must not count as digits, or the three-digit rule would turn this into abc-d.
    QTest::newRow("letters stay") << "abcd"
                                  << "abcd";
    // Only the run of digits is grouped: 1234567 becomes 123-456-7 and the letters stay in front
    // of it.
    QTest::newRow("digits after letters") << "ab1234567"
                                          << "ab123-456-7";
    // Six digits of another script would be split three and three if the digit test accepted any
    // Unicode digit.
    QTest::newRow("non-ascii digits stay") << QString::fromUtf8("٠١٢٣٤٥") << QString::fromUtf8("٠١٢٣٤٥");
}

void TestUtilFormat::phonePretty() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Util::phonePretty(input), expected);
}

// Hangul syllables and the single letters from U+3131 to U+3163 count as two; other UTF-16 units
// in these rows count as one.
void TestUtilFormat::countStringBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("abc") << "abc" << 3;
    QTest::newRow("syllables") << QStringLiteral("가나") << 4;
    QTest::newRow("letter") << QStringLiteral("ㄱ") << 2;
    QTest::newRow("mixed") << QStringLiteral("가a") << 3;
    // First and last character of both two-byte ranges, 4 x 2 = 8. The next row takes the
    // neighbours just outside, 4 x 1 = 4, so a bound that is off by one shows up.
    QTest::newRow("range ends") << QString(QChar(0x3131)) + QChar(0x3163) + QChar(0xAC00) + QChar(0xD7A3)
                                << 8;
    QTest::newRow("just outside") << QString(QChar(0x3130)) + QChar(0x3164) + QChar(0xABFF) + QChar(0xD7A4)
                                  << 4;
    // QString stores this character as a surrogate pair, and the two units count one each.
    QTest::newRow("emoji") << QStringLiteral("😀") << 2;
    QTest::newRow("newline") << "a\nb" << 3;
}

void TestUtilFormat::countStringBytes() {
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(Util().countStringBytes(text), bytes);
}

// The hour part appears only from 3600 seconds on, so 3599 is the last value with two parts.
void TestUtilFormat::convertTime_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << "00:00";
    QTest::newRow("65") << qint64(65) << "01:05";
    QTest::newRow("59:59") << qint64(3599) << "59:59";
    QTest::newRow("one hour") << qint64(3600) << "01:00:00";
    // 3725 = 1 x 3600 + 2 x 60 + 5.
    QTest::newRow("3725") << qint64(3725) << "01:02:05";
    // Hours are neither wrapped at a day nor limited to two digits: 360000 / 3600 = 100.
    QTest::newRow("over 99 hours") << qint64(360000) << "100:00:00";
    // A negative duration is shown as zero, without a sign.
    QTest::newRow("negative") << qint64(-5) << "00:00";
}

void TestUtilFormat::convertTime() {
    QFETCH(qint64, seconds);
    QFETCH(QString, expected);
    QCOMPARE(Util::convertTime(seconds), expected);
}

// The result uses the 12-hour clock with the Korean word for the half of the day and no leading
// zero on the hour. The third column tells a missing time, which is silent, from a malformed one,
// which prints an error; both return an empty string.
void TestUtilFormat::formatTime_data() {
    QTest::addColumn<std::optional<QString>>("time");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("printsError");
    QTest::newRow("afternoon") << std::optional<QString>(QStringLiteral("13:05"))
                               << QStringLiteral("오후 1:05") << false;
    QTest::newRow("morning") << std::optional<QString>(QStringLiteral("09:30")) << QStringLiteral("오전 9:30")
                             << false;
    // Hour 0 must read 12 in the morning half and hour 12 must read 12 in the afternoon half, the
    // two cases a plain hour % 12 gets wrong.
    QTest::newRow("midnight") << std::optional<QString>(QStringLiteral("00:00"))
                              << QStringLiteral("오전 12:00") << false;
    QTest::newRow("noon") << std::optional<QString>(QStringLiteral("12:00")) << QStringLiteral("오후 12:00")
                          << false;
    QTest::newRow("none") << std::optional<QString>() << QString() << false;
    QTest::newRow("empty") << std::optional<QString>(QString()) << QString() << false;
    QTest::newRow("junk") << std::optional<QString>(QStringLiteral("abc")) << QString() << true;
    QTest::newRow("no minutes") << std::optional<QString>(QStringLiteral("13")) << QString() << true;
    QTest::newRow("hour out of range")
        << std::optional<QString>(QStringLiteral("25:00")) << QString() << true;
    // A number parser alone would accept the sign, so this row needs a check on the form or range
    // as well.
    QTest::newRow("signed") << std::optional<QString>(QStringLiteral("-1:05")) << QString() << true;
}

void TestUtilFormat::formatTime() {
    QFETCH(std::optional<QString>, time);
    QFETCH(QString, expected);
    QFETCH(bool, printsError);
    QString result;
    // The result is assigned inside the lambda because captureStdout returns the printed text, not
    // the value of the call.
    const QString printed = captureStdout([&] { result = Util::formatTime(time); });
    QCOMPARE(result, expected);
    // Counting the marker, instead of searching for it, also catches an error that is reported
    // twice.
    QCOMPARE(printed.count(QStringLiteral(">>>>>>>>>> e =================== ")), printsError ? 1 : 0);
}

void TestUtilFormat::formatDate_data() {
    QTest::addColumn<std::optional<QString>>("date");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // Wraps the text in the column's exact type, since Qt Test checks the type of streamed data
    // against the column. An empty literal still gives an optional that holds a value, unlike the
    // "none" row.
    const auto d = [](const char *s) { return std::optional<QString>(QString::fromUtf8(s)); };
    QTest::newRow("server day header") << d("2024-03-05 10:20:00") << QStringLiteral("yyyy년 MM월 dd일")
                                       << QStringLiteral("2024년 03월 05일");
    QTest::newRow("T separator") << d("2024-03-05T10:20:00") << QStringLiteral("yyyy-MM-dd HH:mm")
                                 << QStringLiteral("2024-03-05 10:20");
    QTest::newRow("date only") << d("2024-03-05") << QStringLiteral("yyyyMMdd") << QStringLiteral("20240305");
    // Fractions of a second are accepted on input and do not disturb the other fields.
    QTest::newRow("fraction") << d("2024-03-05 10:20:00.123") << QStringLiteral("HH:mm:ss")
                              << QStringLiteral("10:20:00");
    // 5 March 2024 is a Tuesday, so E gives the short weekday and EEEE, in the next row, the long
    // one. Hour 14 becomes 2 with the afternoon word.
    QTest::newRow("reservation") << d("2024-03-05 14:07:00") << QStringLiteral("M월 d일(E) a h:mm")
                                 << QStringLiteral("3월 5일(화) 오후 2:07");
    QTest::newRow("weekday long") << d("2024-03-05 09:00:00") << QStringLiteral("EEEE")
                                  << QStringLiteral("화요일");
    QTest::newRow("time of row") << d("2024-03-05 09:03:00") << QStringLiteral("a h:mm")
                                 << QStringLiteral("오전 9:03");
    // Text in single quotes is copied as it stands; unquoted, the a would be read as the
    // half-of-day field.
    QTest::newRow("quoted letters") << d("2024-03-05 09:03:00") << QStringLiteral("'at' HH")
                                    << QStringLiteral("at 09");
    // Input with a zone is converted to local time, so this row and the next hold only where local
    // time is nine hours ahead of UTC: 01:20 + 9 h = 10:20.
    QTest::newRow("UTC to local") << d("2024-03-05T01:20:00Z") << QStringLiteral("yyyy-MM-dd HH:mm")
                                  << QStringLiteral("2024-03-05 10:20");
    // 20:20 at five hours behind UTC is 01:20 UTC on the following day, the same instant as in the
    // row above, so the date has to move too.
    QTest::newRow("offset to local") << d("2024-03-04T20:20:00-05:00") << QStringLiteral("yyyy-MM-dd HH:mm")
                                     << QStringLiteral("2024-03-05 10:20");
    QTest::newRow("none") << std::optional<QString>() << QStringLiteral("yyyy") << QString();
    QTest::newRow("empty") << d("") << QStringLiteral("yyyy") << QString();
    QTest::newRow("junk") << d("yesterday") << QStringLiteral("yyyy") << QString();
    QTest::newRow("month 13") << d("2024-13-05 10:20:00") << QStringLiteral("yyyy") << QString();
    // Impossible dates give an empty result; they are not rolled over into March.
    QTest::newRow("day 30 of Feb") << d("2024-02-30") << QStringLiteral("yyyy") << QString();
    // The whole text has to parse, so a valid date followed by something else is refused.
    QTest::newRow("trailing text") << d("2024-03-05 10:20:00 x") << QStringLiteral("yyyy") << QString();
}

void TestUtilFormat::formatDate() {
    QFETCH(std::optional<QString>, date);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Util::formatDate(date, pattern), expected);
}

// Takes a QDateTime instead of text, so no parsing is involved; an invalid value gives an empty
// string.
void TestUtilFormat::formatDate2_data() {
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7));
    QTest::newRow("month header") << t << QStringLiteral("yyyy년 MM월") << QStringLiteral("2024년 03월");
    QTest::newRow("sent form") << t << QStringLiteral("yyyy-MM-dd HH:mm")
                               << QStringLiteral("2024-03-05 14:07");
    QTest::newRow("month key") << t << QStringLiteral("yyyyMM") << QStringLiteral("202403");
    QTest::newRow("invalid") << QDateTime() << QStringLiteral("yyyy") << QString();
}

void TestUtilFormat::formatDate2() {
    QFETCH(QDateTime, dateTime);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Util::formatDate2(dateTime, pattern), expected);
}

void TestUtilFormat::dayAndYear() {
    // Half a minute past midnight: 23:59:59 of the day before is only 31 seconds away but must not
    // be today, which proves that calendar days are compared and not elapsed time.
    const QDateTime now(QDate(2024, 3, 5), QTime(0, 0, 30));
    QVERIFY(Util::isToday(QStringLiteral("2024-03-05 23:59:59"), now));
    QVERIFY(Util::isToday(QStringLiteral("2024-03-05"), now));
    QVERIFY(!Util::isToday(QStringLiteral("2024-03-04 23:59:59"), now));
    // Same day and month in another year, so comparing only those two fields would fail here.
    QVERIFY(!Util::isToday(QStringLiteral("2023-03-05 12:00:00"), now));
    QVERIFY(!Util::isToday(QStringLiteral("not a date"), now));
    QVERIFY(Util::isSameYear(QStringLiteral("2024-12-31 10:00:00"), now));
    QVERIFY(!Util::isSameYear(QStringLiteral("2023-12-31 10:00:00"), now));
    // Text that is no date belongs to no year, just as it is never today.
    QVERIFY(!Util::isSameYear(QStringLiteral(""), now));
}

// The difference is in whole minutes, first argument minus second.
void TestUtilFormat::timeDifferenceValue() {
    const QDateTime now(QDate(2024, 3, 5), QTime(10, 0));
    QCOMPARE(Util::timeDifferenceValue(now.addSecs(90), now), 1);
    QCOMPARE(Util::timeDifferenceValue(now.addSecs(59), now), 0);
    // Rounds toward zero: -90 seconds is -1.5 minutes and gives -1, where rounding down would give
    // -2.
    QCOMPARE(Util::timeDifferenceValue(now.addSecs(-90), now), -1);
    QCOMPARE(Util::timeDifferenceValue(now.addDays(1), now), 1440);
}

void TestUtilFormat::getNumberComma_data() {
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << "0";
    QTest::newRow("999") << qint64(999) << "999";
    QTest::newRow("1000") << qint64(1000) << "1,000";
    QTest::newRow("1234567") << qint64(1234567) << "1,234,567";
    QTest::newRow("negative") << qint64(-1234) << "-1,234";
    // The sign must not count as a digit, or a comma would land right behind it.
    QTest::newRow("negative 3 digits") << qint64(-123) << "-123";
    // Too large for 32 bits, so the value has to stay 64-bit all the way through.
    QTest::newRow("large") << qint64(123456789012) << "123,456,789,012";
}

void TestUtilFormat::getNumberComma() {
    QFETCH(qint64, number);
    QFETCH(QString, expected);
    QCOMPARE(Util::getNumberComma(number), expected);
}

// Two independent rules run on the same text: validateNumber wants one or more ASCII digits and
// nothing else, while validatePhoneNumber also looks at length and prefix.
void TestUtilFormat::validation_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<bool>("number");
    QTest::newRow("eleven digits") << "01012345678" << true << true;
    QTest::newRow("ten digits") << "0212345678" << true << true;
    QTest::newRow("twelve digits") << "050512345678" << true << true;
    // Twelve digits pass as a phone number and thirteen do not, unless the extra length comes from
    // a 09 or +9 prefix as in the rows below.
    QTest::newRow("thirteen digits") << "0505123456789" << false << true;
    QTest::newRow("hyphens") << "010-1234-5678" << false << false;
    QTest::newRow("seven digits") << "1234567" << false << true;
    QTest::newRow("+82") << "+821012345678" << false << false;
    // The prefix +9 is followed by the eleven digits 01012345678. The +82 row is just as long and
    // fails, so the plus sign alone is not enough.
    QTest::newRow("+9 prefix") << "+901012345678" << true << false;
    QTest::newRow("09 prefix") << "0901012345678" << true << true;
    // In a regular expression a plain $ also matches before a final newline; this row demands a
    // match to the very end.
    QTest::newRow("trailing newline") << "01012345678\n" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("full-width digits") << QStringLiteral("０１０１２３４５６７８") << false << false;
}

void TestUtilFormat::validation() {
    QFETCH(QString, text);
    QFETCH(bool, phone);
    QFETCH(bool, number);
    QCOMPARE(Util::validatePhoneNumber(text), phone);
    QCOMPARE(Util::validateNumber(text), number);
}

using TextMap = QMap<QString, QString>;

// The input only resembles JSON: keys and values carry no quotes. Pieces are separated by commas
// and split at their first colon, and the values stay text.
void TestUtilFormat::getJsonMap_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextMap>("expected");
    QTest::newRow("value with colon")
        << "{a: 1, b: x:y}"
        << TextMap{{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("x:y")}};
    // The address holds two more colons after the one that ends the key, and they must survive.
    QTest::newRow("account form") << "{uuid: u1, softphone_number: 07012345678, wss_url: wss://h:443/ws}"
                                  << TextMap{
                                         {QStringLiteral("uuid"), QStringLiteral("u1")},
                                         {QStringLiteral("softphone_number"), QStringLiteral("07012345678")},
                                         {QStringLiteral("wss_url"), QStringLiteral("wss://h:443/ws")}};
    QTest::newRow("piece without colon")
        << "{a: 1, b}"
        << TextMap{{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("")}};
    QTest::newRow("later key wins") << "{a: 1, a: 2}" << TextMap{{QStringLiteral("a"), QStringLiteral("2")}};
    // A comma inside a value is not protected: "1,2" leaves 1 as the value of a and turns 2 into a
    // key of its own with an empty value.
    QTest::newRow("comma cuts value") << "{a: 1,2, b: 3}"
                                      << TextMap{{QStringLiteral("a"), QStringLiteral("1")},
                                                 {QStringLiteral("2"), QStringLiteral("")},
                                                 {QStringLiteral("b"), QStringLiteral("3")}};
    // Even empty text yields one entry, not an empty map, because it still counts as one piece.
    QTest::newRow("empty") << "" << TextMap{{QStringLiteral(""), QStringLiteral("")}};
    QTest::newRow("null stays text") << "{a: null}" << TextMap{{QStringLiteral("a"), QStringLiteral("null")}};
}

void TestUtilFormat::getJsonMap() {
    QFETCH(QString, text);
    // The alias is needed here: the comma in QMap<QString, QString> would split the macro's
    // argument list.
    QFETCH(TextMap, expected);
    QCOMPARE(Util::getJsonMap(text), expected);
}

// Setters and getters alike must come back with a result that tests false, whatever the argument.
void TestUtilFormat::deviceChannelNeverAnswers() {
    QVERIFY(!Util::setLedEnable(true));
    QVERIFY(!Util::setVibrationValue(3));
    QVERIFY(!Util::setVibEnable(false));
    QVERIFY(!Util::saveRingtone(QStringLiteral("content://ring/1")));
    QVERIFY(!Util::getLedEnable());
    QVERIFY(!Util::getVibEnable());
    QVERIFY(!Util::getVibrationValue());
    QVERIFY(!Util::getCurrentRingtone());
    // Opening the channel is judged by its printed error alone; the lambda discards any result.
    const QString printed = captureStdout([] { Util::openKakaoChannel(); });
    QVERIFY(printed.startsWith(QStringLiteral(">>>>>>>>>> kakao error ")));
}

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestUtilFormat)
#include "tst_util_format.moc"
