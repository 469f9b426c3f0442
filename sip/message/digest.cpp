#include "sip/message/digest.h"

#include "sip/message/sip_text.h"

#include <QCryptographicHash>

namespace marvik::sip {

namespace {

QByteArray md5(const QByteArray &in) {
    return QCryptographicHash::hash(in, QCryptographicHash::Md5).toHex();
}

QString ncText(quint32 nc) {
    return QStringLiteral("%1").arg(nc, 8, 16, QChar(u'0'));
}

} // namespace

std::optional<DigestChallenge> DigestChallenge::parse(const QString &headerValue, QString *error) {
    const QStringView v = text::trimmed(headerValue);
    if (!v.startsWith(u"Digest", Qt::CaseInsensitive) || v.size() < 7 || !text::isWsp(v[6])) {
        *error = QStringLiteral("not a Digest challenge");
        return std::nullopt;
    }
    const auto items = text::splitList(v.mid(7), error);
    if (!items)
        return std::nullopt;
    DigestChallenge c;
    for (const QString &item : *items) {
        const int eq = int(item.indexOf(u'='));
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
            value = *q;
        } else {
            value = raw.toString();
        }
        if (name == u"realm")
            c.realm = value;
        else if (name == u"nonce")
            c.nonce = value;
        else if (name == u"opaque")
            c.opaque = value;
        else if (name == u"algorithm")
            c.algorithm = value;
        else if (name == u"qop")
            c.qop = value;
        else if (name == u"stale")
            c.stale = value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    }
    if (c.nonce.isEmpty()) {
        *error = QStringLiteral("challenge without a nonce");
        return std::nullopt;
    }
    if (!c.algorithm.isEmpty() && c.algorithm.compare(QStringLiteral("MD5"), Qt::CaseInsensitive) != 0) {
        *error = QStringLiteral("unsupported digest algorithm ") + c.algorithm;
        return std::nullopt;
    }
    return c;
}

bool DigestChallenge::offersQopAuth() const {
    for (const QString &q : qop.split(u','))
        if (q.trimmed().compare(QStringLiteral("auth"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray digestResponse(const DigestChallenge &c, const DigestCredentials &cr, const QString &method,
                          const QString &uri, const QString &cnonce, quint32 nc) {
    const QByteArray ha1 = md5(cr.user.toUtf8() + ':' + c.realm.toUtf8() + ':' + cr.password.toUtf8());
    const QByteArray ha2 = md5(method.toUtf8() + ':' + uri.toUtf8());
    if (c.offersQopAuth())
        return md5(ha1 + ':' + c.nonce.toUtf8() + ':' + ncText(nc).toLatin1() + ':' + cnonce.toUtf8() +
                   ":auth:" + ha2);
    return md5(ha1 + ':' + c.nonce.toUtf8() + ':' + ha2);
}

QString digestAuthorization(const DigestChallenge &c, const DigestCredentials &cr, const QString &method,
                            const QString &uri, const QString &cnonce, quint32 nc) {
    QString out = QStringLiteral("Digest username=%1, realm=%2, nonce=%3, uri=%4, response=\"%5\"")
                      .arg(text::quote(cr.user), text::quote(c.realm), text::quote(c.nonce), text::quote(uri),
                           QString::fromLatin1(digestResponse(c, cr, method, uri, cnonce, nc)));
    out += QStringLiteral(", algorithm=MD5");
    if (!c.opaque.isEmpty())
        out += QStringLiteral(", opaque=") + text::quote(c.opaque);
    if (c.offersQopAuth())
        out += QStringLiteral(", qop=auth, nc=%1, cnonce=%2").arg(ncText(nc), text::quote(cnonce));
    return out;
}

} // namespace marvik::sip
