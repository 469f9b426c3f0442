/*
 * Reads Digest challenges and computes the answers to them. choose runs parse over the header
 * values and returns the first one that can be answered, so what reaches digestAuthorization has a
 * nonce, a known algorithm and a usable qop or none. digestAuthorization writes the header value
 * around the hash from digestResponse, and both take the same cnonce and nc because the server
 * recomputes the hash from the header's fields.
 */
#include "sip/message/digest.h"

#include "sip/message/sip_text.h"

#include <QCryptographicHash>

namespace marvik::sip {

namespace {

// Eight hex digits padded with zeros: 26 becomes 0000001a. The hash and the header both use this
// text, so they cannot differ.
QString ncText(quint32 nc) {
    return QStringLiteral("%1").arg(nc, 8, 16, QChar(u'0'));
}

std::optional<DigestChallenge::Algorithm> algorithmNamed(const QString &name) {
    using A = DigestChallenge::Algorithm;
    const std::pair<QLatin1String, A> known[] = {{QLatin1String("MD5"), A::Md5},
                                                 {QLatin1String("MD5-sess"), A::Md5Sess},
                                                 {QLatin1String("SHA-256"), A::Sha256},
                                                 {QLatin1String("SHA-256-sess"), A::Sha256Sess}};
    if (name.isEmpty())
        return A::Md5; // RFC 2617 §3.2.1: absent means MD5
    for (const auto &[text, algorithm] : known)
        if (name.compare(text, Qt::CaseInsensitive) == 0)
            return algorithm;
    return std::nullopt;
}

// The session variants use the same hash function as their plain forms; they differ only in how
// digestResponse builds HA1.
QByteArray hashHex(DigestChallenge::Algorithm algorithm, const QByteArray &in) {
    const bool sha = algorithm == DigestChallenge::Algorithm::Sha256 ||
                     algorithm == DigestChallenge::Algorithm::Sha256Sess;
    return QCryptographicHash::hash(in, sha ? QCryptographicHash::Sha256 : QCryptographicHash::Md5).toHex();
}

} // namespace

std::optional<DigestChallenge> DigestChallenge::parse(const QString &headerValue, QString *error) {
    const QStringView v = text::trimmed(headerValue);
    // "Digest" takes positions 0 to 5, so position 6 must be a blank; the size test comes first to
    // keep that index in range.
    if (!v.startsWith(u"Digest", Qt::CaseInsensitive) || v.size() < 7 || !text::isWsp(v[6])) {
        *error = QStringLiteral("not a Digest challenge");
        return std::nullopt;
    }
    const auto items = text::splitList(v.mid(7), error);
    if (!items)
        return std::nullopt;
    DigestChallenge c;
    QString algorithm;
    bool hasQop = false;
    QStringList seen;
    for (const QString &item : *items) {
        const int eq = int(item.indexOf(u'='));
        // Catches both a missing '=' (-1) and an empty name (0). Only the first '=' splits, so a
        // value such as "abc==" stays whole.
        if (eq <= 0) {
            *error = QStringLiteral("bad challenge parameter");
            return std::nullopt;
        }
        const QString name = text::trimmed(QStringView(item).left(eq)).toString().toLower();
        QStringView raw = text::trimmed(QStringView(item).mid(eq + 1));
        QString value;
        if (!raw.isEmpty() && raw[0] == u'"') {
            int used = 0;
            const auto q = text::unquote(raw, &used, error);
            if (!q)
                return std::nullopt;
            // unquote reports how many characters it consumed; anything left after the closing
            // quote makes the parameter malformed.
            if (used != raw.size()) {
                *error = QStringLiteral("bad challenge parameter ") + name;
                return std::nullopt;
            }
            value = *q;
        } else {
            value = raw.toString();
        }
        QString *field = name == u"realm"       ? &c.realm
                         : name == u"nonce"     ? &c.nonce
                         : name == u"opaque"    ? &c.opaque
                         : name == u"algorithm" ? &algorithm
                         : name == u"qop"       ? &c.qop
                                                : nullptr;
        // Skipped names never enter seen, so a repeated parameter that is not needed does no harm.
        // stale has no string field but must pass, to be checked for repeats and read below.
        if (!field && name != u"stale")
            continue; // domain, charset, userhash...: nothing we need to answer
        // Two values of one parameter leave it open which one the server checks.
        if (seen.contains(name)) {
            *error = QStringLiteral("challenge parameter ") + name + QStringLiteral(" given twice");
            return std::nullopt;
        }
        seen << name;
        if (field)
            *field = value;
        if (name == u"opaque")
            c.hasOpaque = true;
        else if (name == u"qop")
            hasQop = true;
        else if (name == u"stale")
            c.stale = value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    }
    if (c.nonce.isEmpty()) {
        *error = QStringLiteral("challenge without a nonce");
        return std::nullopt;
    }
    const auto named = algorithmNamed(algorithm);
    if (!named) {
        *error = QStringLiteral("unsupported digest algorithm ") + algorithm;
        return std::nullopt;
    }
    c.algorithm = *named;
    // hasQop tells an absent qop from an empty one. Absent selects the older form without qop,
    // while qop="" or only "auth-int" offers nothing usable and is refused.
    if (hasQop && !c.offersQopAuth()) {
        *error = QStringLiteral("unsupported quality of protection \"%1\"").arg(c.qop);
        return std::nullopt;
    }
    // The session algorithms hash the cnonce into A1, and only a qop answer carries it.
    if (!hasQop && c.isSession()) {
        *error = c.algorithmName() + QStringLiteral(" challenge without qop");
        return std::nullopt;
    }
    return c;
}

// Writes the error only when every value fails, so an unusable challenge above a usable one leaves
// no trace.
std::optional<DigestChallenge> DigestChallenge::choose(const QStringList &headerValues, QString *error) {
    QString first;
    for (const QString &value : headerValues) {
        QString why;
        if (auto c = parse(value, &why))
            return c;
        if (first.isEmpty())
            first = why;
    }
    *error = headerValues.isEmpty() ? QStringLiteral("no challenge") : first;
    return std::nullopt;
}

bool DigestChallenge::offersQopAuth() const {
    // Whole list entries are compared: "auth-int, auth" matches on its second entry, "auth-int"
    // alone does not.
    for (const QString &q : qop.split(u','))
        if (q.trimmed().compare(QStringLiteral("auth"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Gives a fixed spelling whatever letter case the server used, and MD5 when it named no algorithm.
QString DigestChallenge::algorithmName() const {
    switch (algorithm) {
    case Algorithm::Md5:
        return QStringLiteral("MD5");
    case Algorithm::Md5Sess:
        return QStringLiteral("MD5-sess");
    case Algorithm::Sha256:
        return QStringLiteral("SHA-256");
    case Algorithm::Sha256Sess:
        return QStringLiteral("SHA-256-sess");
    }
    return QStringLiteral("MD5");
}

QByteArray digestResponse(const DigestChallenge &c, const DigestCredentials &cr, const QString &method,
                          const QString &uri, const QString &cnonce, quint32 nc) {
    const auto h = [&c](const QByteArray &in) { return hashHex(c.algorithm, in); };
    // The hash is taken as hex text, not raw bytes, wherever it goes into a further hash.
    QByteArray ha1 = h(cr.user.toUtf8() + ':' + c.realm.toUtf8() + ':' + cr.password.toUtf8());
    if (c.isSession())
        ha1 = h(ha1 + ':' + c.nonce.toUtf8() + ':' + cnonce.toUtf8());
    // Method and URI must be those of the request as sent, or the server arrives at another hash.
    const QByteArray ha2 = h(method.toUtf8() + ':' + uri.toUtf8());
    // The same test decides in digestAuthorization whether nc and cnonce are sent, so the two must
    // stay in step.
    if (c.offersQopAuth())
        return h(ha1 + ':' + c.nonce.toUtf8() + ':' + ncText(nc).toLatin1() + ':' + cnonce.toUtf8() +
                 ":auth:" + ha2);
    return h(ha1 + ':' + c.nonce.toUtf8() + ':' + ha2);
}

QString digestAuthorization(const DigestChallenge &c, const DigestCredentials &cr, const QString &method,
                            const QString &uri, const QString &cnonce, quint32 nc) {
    // All five values go into one arg call, which replaces in a single pass; in chained calls a
    // user name containing "%2" would be taken for a placeholder.
    QString out = QStringLiteral("Digest username=%1, realm=%2, nonce=%3, uri=%4, response=\"%5\"")
                      .arg(text::quote(cr.user), text::quote(c.realm), text::quote(c.nonce), text::quote(uri),
                           QString::fromLatin1(digestResponse(c, cr, method, uri, cnonce, nc)));
    out += QStringLiteral(", algorithm=") + c.algorithmName();
    if (c.hasOpaque)
        out += QStringLiteral(", opaque=") + text::quote(c.opaque);
    // qop and nc go out without quotes, unlike cnonce.
    if (c.offersQopAuth())
        out += QStringLiteral(", qop=auth, nc=%1, cnonce=%2").arg(ncText(nc), text::quote(cnonce));
    return out;
}

} // namespace marvik::sip
