/*
 * Puts hyphens into a phone number by its cleaned length, with the area code deciding at ten
 * characters.
 */
#include "ui/softphone/split_phone_number.h"

#include <QStringList>

namespace {

// The lengths cover all groups but the last, which takes the rest: "01012345678" with {3, 4} gives
// "010-1234-5678".
QString joined(const QString &d, std::initializer_list<int> lengths) {
    QStringList parts;
    int at = 0;
    for (const int length : lengths) {
        parts << d.mid(at, length);
        at += length;
    }
    parts << d.mid(at);
    return parts.join(QLatin1Char('-'));
}

} // namespace

QString splitPhoneNumber(const QString &number) {
    if (number.isEmpty())
        return number;
    QString d = number;
    d.remove(QLatin1Char('-'));
    d.remove(QStringLiteral("+82"));
    d.remove(QLatin1Char(' '));
    switch (d.size()) {
    case 4:
    case 5:
        return joined(d, {3});
    case 8:
        return joined(d, {4});
    case 6:
    case 7:
    case 9:
        return joined(d, {3, 3});
    case 10:
        // "0212345678" becomes "02-1234-5678", "0311234567" becomes "031-123-4567".
        return d.startsWith(QStringLiteral("02")) ? joined(d, {2, 4}) : joined(d, {3, 3});
    case 11:
        return joined(d, {3, 4});
    default:
        return number;
    }
}

QString callScreenNumber(const QString &number) {
    // Without this test "1234" would become "123-4".
    return number.size() == 4 ? number : splitPhoneNumber(number);
}
