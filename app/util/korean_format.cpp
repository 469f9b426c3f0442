/*
 * Turns the service's date texts, durations, amounts and phone numbers into what the screens show.
 * Date texts pass through parseDateTime(), which yields local time or nothing, and are then
 * written with the Korean locale after qtPattern() has translated the pattern's letters for Qt.
 * Text that cannot be read gives an empty result and a console line from the formatters, and false
 * from the date comparisons. The class holds no state; the comparisons take the present time as an
 * argument.
 */
#include "util/korean_format.h"

#include "util/cprint.h"

#include <QRegularExpression>

namespace {

void printFormatError(const QString &error) {
    cprint(QStringLiteral("e =================== ") + error);
}

// Groups 1 to 3 are the date, 4 to 7 the time down to the fraction, 8 the whole zone, and 9 to 11
// its sign, hours and minutes. The time is optional, and a zone is accepted just after a time.
// parseDateTime() relies on these numbers, so a new capturing group would shift them.
const QRegularExpression &isoPattern() {
    static const QRegularExpression re(QRegularExpression::anchoredPattern(
        QStringLiteral(R"((\d{4})-(\d\d)-(\d\d)(?:[ T](\d\d):(\d\d)(?::(\d\d)(?:[.,](\d{1,9}))?)?)"
                       R"(( ?[zZ]| ?([+-])(\d\d)(?::?(\d\d))?)?)?)")));
    return re;
}

} // namespace

QLocale KoreanFormat::koreanLocale() {
    return QLocale(QLocale::Korean, QLocale::SouthKorea);
}

// Works on runs of equal letters: "a h:mm" becomes "AP h:mm", and "yyyy.MM.dd E" becomes
// "yyyy.MM.dd ddd". Letters without a case of their own are copied as they are.
QString KoreanFormat::qtPattern(const QString &pattern) {
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        // Quoted text is copied with its quotes before letters are looked at, so an "a" inside it
        // is not translated. A quote that is not closed runs to the end of the pattern.
        if (c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end + 1;
            out += pattern.mid(i, stop - i);
            i = stop;
            continue;
        }
        qsizetype n = 1;
        while (i + n < pattern.size() && pattern.at(i + n) == c)
            ++n;
        switch (c.unicode()) {
        case 'a':
            out += QStringLiteral("AP");
            break;
        case 'E':
            out += n >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
            break;
        case 'S':
            out += n >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
            break;
        case 'L':
            out += QString(n, QLatin1Char('M'));
            break;
        default:
            out += pattern.mid(i, n);
        }
        i += n;
    }
    return out;
}

std::optional<QDateTime> KoreanFormat::parseDateTime(const QString &text) {
    const QRegularExpressionMatch m = isoPattern().match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The fraction is cut or padded to three digits: "5" gives 500 ms, "123456" gives 123 ms.
    const int msec =
        m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    // Groups that did not match are empty and convert to 0, so "2024-03-05" means midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), msec);
    // The pattern checks digits alone; a month 13 or an hour 25 is refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QString zone = m.captured(8).trimmed();
    // A text without a zone is taken as local time already.
    if (zone.isEmpty())
        return QDateTime(date, time);
    // Stays 0 for "Z". For "+09:00" it becomes 32400 seconds, for "-0330" it becomes -12600.
    int offset = 0;
    if (!m.captured(9).isEmpty()) {
        const int hours = m.captured(10).toInt();
        const int minutes = m.captured(11).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offset = (hours * 3600 + minutes * 60) * (m.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, offset).toLocalTime();
}

// A missing date is normal and gives empty text silently; an unreadable one is also printed.
QString KoreanFormat::formatDate(const std::optional<QString> &date, const QString &pattern) {
    if (!date)
        return {};
    const auto parsed = parseDateTime(*date);
    if (!parsed) {
        printFormatError(QStringLiteral("FormatException: Invalid date format ") + *date);
        return {};
    }
    return koreanLocale().toString(*parsed, qtPattern(pattern));
}

QString KoreanFormat::formatDate2(const QDateTime &dateTime, const QString &pattern) {
    if (!dateTime.isValid()) {
        printFormatError(QStringLiteral("invalid date-time"));
        return {};
    }
    return koreanLocale().toString(dateTime, qtPattern(pattern));
}

QString KoreanFormat::formatTime(const std::optional<QString> &time) {
    if (!time || time->isEmpty())
        return {};
    static const QRegularExpression part(QRegularExpression::anchoredPattern(QStringLiteral("\\d{1,2}")));
    const QStringList parts = time->split(QLatin1Char(':'));
    // Seconds are ignored, so "14:05:30" reads as 14:05. The digit pattern keeps out signs and
    // blanks, and QTime refuses values out of range, such as "24:00".
    const QTime t = parts.size() >= 2 && part.match(parts[0]).hasMatch() && part.match(parts[1]).hasMatch()
                        ? QTime(parts[0].toInt(), parts[1].toInt())
                        : QTime();
    if (!t.isValid()) {
        printFormatError(QStringLiteral("FormatException: Invalid time ") + *time);
        return {};
    }
    // Today's date merely carries the time; the pattern prints no part of it.
    return koreanLocale().toString(QDateTime(QDate::currentDate(), t), qtPattern(QStringLiteral("a h:mm")));
}

// 3725 gives 1 hour, 62 - 60 = 2 minutes and 3725 - 3720 = 5 seconds, so "01:02:05"; 65 gives
// "01:05" with no hours. Negative input shows as "00:00".
QString KoreanFormat::convertTime(qint64 seconds) {
    seconds = qMax<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 - hours * 60;
    const qint64 secs = seconds - (seconds / 60) * 60;
    const auto two = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    QString text = two(minutes) + QLatin1Char(':') + two(secs);
    if (hours > 0)
        text.prepend(two(hours) + QLatin1Char(':'));
    return text;
}

// The day is compared after conversion to local time, so a text with a zone can fall on another
// day than the one written in it.
bool KoreanFormat::isToday(const QString &date, const QDateTime &now) {
    const auto parsed = parseDateTime(date);
    return parsed && parsed->date() == now.date();
}

bool KoreanFormat::isSameYear(const QString &date, const QDateTime &now) {
    const auto parsed = parseDateTime(date);
    // The 0 serves the console line; an unreadable date is rejected by the test of parsed below.
    const int other = parsed ? parsed->date().year() : 0;
    cprint(QStringLiteral("now year == %1 , compare year == %2").arg(now.date().year()).arg(other));
    return parsed && other == now.date().year();
}

// Whole minutes from now to dateTime, negative for the past. Division cuts toward zero: 90 seconds
// ahead gives 1, 90 seconds ago gives -1, and 59 seconds either way gives 0.
qint64 KoreanFormat::timeDifferenceValue(const QDateTime &dateTime, const QDateTime &now) {
    return now.msecsTo(dateTime) / 60000;
}

QString KoreanFormat::getNumberComma(qint64 number) {
    const bool negative = number < 0;
    QString digits = QString::number(number);
    // The sign is cut from the text and not by negating the number, which would overflow for the
    // lowest qint64.
    if (negative)
        digits.remove(0, 1);
    // Going from the right keeps the remaining positions valid: "1234567" becomes "1234,567", then
    // "1,234,567". Stopping above 0 avoids a comma in front of "123".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

int KoreanFormat::countStringBytes(const QString &text) {
    int bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Hangul letters in the first range and syllables in the second count 2, other UTF-16
        // units 1, so "가a" gives 3.
        bytes += (u >= 0x3131 && u <= 0x3163) || (u >= 0xAC00 && u <= 0xD7A3) ? 2 : 1;
    }
    return bytes;
}

// Chooses the grouping by the first two characters and the length without hyphens: "021234567"
// gives "02-123-4567", "15881234" gives "1588-1234", and "01012345678" gives "010-1234-5678".
// Fewer than four characters come back without hyphens.
QString KoreanFormat::phonePretty(const QString &text) {
    if (text.isEmpty())
        return {};
    QString number = text;
    number.remove(QLatin1Char('-'));
    const qsizetype length = number.size();
    if (length < 4)
        return number;
    const QString prefix = number.left(2);
    QString pattern;
    if (prefix == QLatin1String("02")) {
        if (length <= 6) {
            cprint(QStringLiteral("convertNumber.length else  %1").arg(length));
            pattern = QStringLiteral(R"((\d{2})(\d{1,4}))");
        } else if (length <= 9) {
            cprint(QStringLiteral("convertNumber.length <= 9 %1").arg(length));
            pattern = QStringLiteral(R"((\d{2})(\d{1,3})(\d{1,}))");
        } else {
            cprint(QStringLiteral("convertNumber.length > 9 %1").arg(length));
            pattern = QStringLiteral(R"((\d{2})(\d{4})(\d{1,}))");
        }
    } else if (prefix == QLatin1String("15") || prefix == QLatin1String("16") ||
               prefix == QLatin1String("18")) {
        pattern = QStringLiteral(R"((\d{4})(\d{1,}))");
    } else if (prefix == QLatin1String("05")) {
        // "050712345678" has 12 digits and becomes "0507-1234-5678".
        pattern = length <= 8 ? QStringLiteral(R"((\d{4})(\d{1,4}))")
                              : QStringLiteral(R"((\d{4})(\d{1,4})(\d{1,}))");
    } else if (length <= 6) {
        pattern = QStringLiteral(R"((\d{3})(\d{1,4}))");
    } else if (length <= 10) {
        pattern = QStringLiteral(R"((\d{3})(\d{1,3})(\d{1,}))");
    } else {
        pattern = QStringLiteral(R"((\d{3})(\d{1,4})(\d{1,}))");
    }
    const QRegularExpression re(pattern);
    QString out;
    qsizetype last = 0;
    // An all-digit number is covered by one match. Where nothing matches, as for "1588", which
    // lacks the fifth digit its pattern needs, the loop is skipped and the number returns
    // ungrouped.
    for (auto it = re.globalMatch(number); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += number.mid(last, m.capturedStart() - last);
        QStringList groups;
        for (int g = 1; g <= re.captureCount(); ++g)
            groups.append(m.captured(g));
        out += groups.join(QLatin1Char('-'));
        last = m.capturedEnd();
    }
    return out + number.mid(last);
}
