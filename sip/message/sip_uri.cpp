#include "sip/message/sip_uri.h"

namespace marvik::sip {

namespace {

bool isHostChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'.' || c == u'_';
}

bool isUriChar(QChar c) {
    return c.unicode() > 0x20 && c.unicode() < 0x7f && c != u'<' && c != u'>' && c != u'"';
}

} // namespace

std::optional<SipUri> SipUri::parse(QStringView text, QString *error) {
    const int colon = int(text.indexOf(u':'));
    if (colon <= 0) {
        *error = QStringLiteral("URI without a scheme");
        return std::nullopt;
    }
    SipUri uri;
    const QStringView scheme = text.left(colon);
    if (!scheme[0].isLetter()) {
        *error = QStringLiteral("URI scheme must start with a letter");
        return std::nullopt;
    }
    for (QChar c : scheme)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'+' && c != u'-' && c != u'.') {
            *error = QStringLiteral("bad character in the URI scheme");
            return std::nullopt;
        }
    for (QChar c : text)
        if (!isUriChar(c)) {
            *error = QStringLiteral("bad character in a URI");
            return std::nullopt;
        }
    uri.m_scheme = scheme.toString().toLower();
    QStringView rest = text.mid(colon + 1);
    if (!uri.isSip()) {
        if (rest.isEmpty()) {
            *error = QStringLiteral("empty URI");
            return std::nullopt;
        }
        uri.m_opaque = rest.toString();
        return uri;
    }
    const int at = int(rest.indexOf(u'@'));
    if (at == 0) {
        *error = QStringLiteral("empty user part");
        return std::nullopt;
    }
    if (at > 0) {
        uri.m_user = rest.left(at).toString();
        rest = rest.mid(at + 1);
    }
    int i = 0;
    if (!rest.isEmpty() && rest[0] == u'[') {
        const int close = int(rest.indexOf(u']'));
        if (close < 0) {
            *error = QStringLiteral("unclosed IPv6 reference");
            return std::nullopt;
        }
        i = close + 1;
    } else {
        while (i < rest.size() && isHostChar(rest[i]))
            ++i;
    }
    if (i == 0) {
        *error = QStringLiteral("URI without a host");
        return std::nullopt;
    }
    uri.m_host = rest.left(i).toString();
    if (i < rest.size() && rest[i] == u':') {
        const int ps = ++i;
        while (i < rest.size() && rest[i].isDigit())
            ++i;
        bool ok = false;
        const int port = rest.mid(ps, i - ps).toInt(&ok);
        if (!ok || port <= 0 || port > 65535) {
            *error = QStringLiteral("bad port in a URI");
            return std::nullopt;
        }
        uri.m_port = port;
    }
    const int q = int(rest.indexOf(u'?', i));
    const QStringView params = q < 0 ? rest.mid(i) : rest.mid(i, q - i);
    if (!params.isEmpty() && params[0] != u';') {
        *error = QStringLiteral("bad character after the host of a URI");
        return std::nullopt;
    }
    for (QChar c : params)
        if (text::isWsp(c)) {
            *error = QStringLiteral("blank in URI parameters");
            return std::nullopt;
        }
    if (!params.isEmpty()) {
        const auto items = params.mid(1).split(u';');
        for (QStringView item : items) {
            const int eq = int(item.indexOf(u'='));
            const QStringView name = eq < 0 ? item : item.left(eq);
            if (name.isEmpty()) {
                *error = QStringLiteral("empty URI parameter");
                return std::nullopt;
            }
            uri.m_params.append({name.toString(), eq < 0 ? QString() : item.mid(eq + 1).toString(), eq >= 0});
        }
    }
    if (q >= 0) {
        uri.m_headers = rest.mid(q + 1).toString();
        if (uri.m_headers.isEmpty()) {
            *error = QStringLiteral("empty URI headers");
            return std::nullopt;
        }
    }
    return uri;
}

std::optional<SipUri> SipUri::make(const QString &user, const QString &host, int port, QString *error) {
    const auto u = text::userPart(user, error);
    if (!u)
        return std::nullopt;
    SipUri uri;
    for (QChar c : host)
        if (!isHostChar(c) && c != u'[' && c != u']' && c != u':') {
            *error = QStringLiteral("bad character in a host name");
            return std::nullopt;
        }
    if (host.isEmpty()) {
        *error = QStringLiteral("empty host");
        return std::nullopt;
    }
    uri.m_scheme = QStringLiteral("sip");
    uri.m_user = *u;
    uri.m_host = host;
    uri.m_port = port;
    return uri;
}

QString SipUri::toString() const {
    if (!isSip())
        return m_scheme + u':' + m_opaque;
    QString out = m_scheme + u':';
    if (!m_user.isEmpty())
        out += m_user + u'@';
    out += m_host;
    if (m_port > 0)
        out += u':' + QString::number(m_port);
    out += m_params.toString();
    if (!m_headers.isEmpty())
        out += u'?' + m_headers;
    return out;
}

} // namespace marvik::sip
