#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

// Korean date, time and number formatting and phone-number hyphenation, as the screens show them.
// Patterns are the ones the screens were designed with ("a h:mm", "M월 d일(E) a h:mm",
// "yyyy년 MM월 dd일"); they are turned into Qt patterns here.
class KoreanFormat {
public:
    // ko_KR.
    static QLocale koreanLocale();
    // The Qt form of a date pattern: "a" -> "AP", "E".."EEE" -> "ddd", "EEEE" -> "dddd",
    // "S" -> "z", "L" -> "M"; quoted text is kept.
    static QString qtPattern(const QString &pattern);
    // ISO 8601 as the server writes it: "yyyy-MM-dd", optionally a blank or "T" and
    // "HH:mm[:ss[.fff]]", optionally "Z" or an offset (then shown in local time).
    static std::optional<QDateTime> parseDateTime(const QString &text);
    // Empty for none or an unreadable text (one "e =================== " line printed).
    static QString formatDate(const std::optional<QString> &date, const QString &pattern);
    static QString formatDate2(const QDateTime &dateTime, const QString &pattern);
    // "HH:mm" as today's time "a h:mm" ("오후 1:05"); empty for none, empty or unreadable.
    static QString formatTime(const std::optional<QString> &time);
    // Seconds as "mm:ss", or "HH:mm:ss" from one hour on; negative counts as 0.
    static QString convertTime(qint64 seconds);
    // Whether the text's local calendar day (or year) is now's; false for a text that is not a date.
    static bool isToday(const QString &date, const QDateTime &now = QDateTime::currentDateTime());
    static bool isSameYear(const QString &date, const QDateTime &now = QDateTime::currentDateTime());
    // Whole minutes from now to dateTime, cut toward zero.
    static qint64 timeDifferenceValue(const QDateTime &dateTime,
                                      const QDateTime &now = QDateTime::currentDateTime());
    // 1234567 -> "1,234,567".
    static QString getNumberComma(qint64 number);
    // SMS bytes: Hangul letters and syllables count 2, every other UTF-16 unit 1.
    static int countStringBytes(const QString &text);
    // Korean phone-number hyphenation ("01012345678" -> "010-1234-5678").
    static QString phonePretty(const QString &text);
};
