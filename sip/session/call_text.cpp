/*
 * Small text helpers for the call code: random tokens for tags and Call-IDs, reason phrases, and
 * the reading of header values. They keep no state.
 */
#include "sip/session/call_text.h"

#include "sip/message/sip_text.h"

#include <QRandomGenerator>

namespace marvik::sip::call_text {

QString randomToken() {
    // 64 random bits in base 36, at most 13 characters of digits and lower-case letters, which
    // need no quoting in a header.
    return QString::number(QRandomGenerator::system()->generate64(), 36);
}

QString reasonPhrase(int code) {
    switch (code) {
    case 480:
        return QStringLiteral("Temporarily Unavailable");
    case 486:
        return QStringLiteral("Busy Here");
    case 487:
        return QStringLiteral("Request Terminated");
    case 488:
        return QStringLiteral("Not Acceptable Here");
    case 500:
        return QStringLiteral("Server Internal Error");
    case 603:
        return QStringLiteral("Decline");
    default:
        return code >= 600 ? QStringLiteral("Global Failure") : QStringLiteral("Request Failed");
    }
}

int sessionExpiresValue(const SipMessage &m, QString *refresher) {
    const QString v = m.header(QStringLiteral("Session-Expires"));
    if (v.isEmpty())
        return 0;
    Params params;
    QString error;
    const int semi = int(v.indexOf(u';'));
    // "1800;refresher=UAC" gives 1800 and "uac". Without parameters the caller's refresher stays
    // as it was, and a value that is not a number gives 0, like a missing header.
    if (semi >= 0 && text::parseParams(QStringView(v).mid(semi), params, &error) && refresher)
        *refresher = params.value(QStringLiteral("refresher")).toLower();
    return (semi < 0 ? v : v.left(semi)).trimmed().toInt();
}

bool lists(const QString &header, const QString &item) {
    // Whole items are compared, so "INVITE, update" lists UPDATE but "UPDATES" does not.
    for (const QString &v : header.split(u','))
        if (v.trimmed().compare(item, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace marvik::sip::call_text
