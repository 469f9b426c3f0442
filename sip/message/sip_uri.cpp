/*
 * Reads, checks, builds and prints URIs. One left-to-right reader serves both parsing and the
 * plain check: with no target object it stores nothing, so both accept the same texts. It cuts off
 * the scheme first; sip and sips are then split into user, host, port, parameters and headers,
 * while another scheme keeps its remainder as one string. A failure leaves its message in error,
 * which must not be null. Building from parts bypasses the reader and does its own checks, and
 * printing joins the stored, still escaped pieces.
 */
#include "sip/message/sip_uri.h"

namespace marvik::sip {

namespace {

bool isHostChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'.' || c == u'_';
}

// Printable ASCII without the characters that would end a name-addr or a quoted string. Blanks,
// CR, LF and non-ASCII letters fail here, so they have to arrive percent-escaped.
bool isUriChar(QChar c) {
    return c.unicode() > 0x20 && c.unicode() < 0x7f && c != u'<' && c != u'>' && c != u'"';
}

} // namespace

std::optional<SipUri> SipUri::parse(QStringView text, QString *error) {
    SipUri uri;
    if (!read(text, &uri, nullptr, error))
        return std::nullopt;
    return uri;
}

bool SipUri::check(QStringView text, bool *hasHeaders, QString *error) {
    return read(text, nullptr, hasHeaders, error);
}

// On failure out may be half filled; parse() drops it then.
bool SipUri::read(QStringView text, SipUri *out, bool *hasHeaders, QString *error) {
    const int colon = int(text::find(text, u':'));
    // Covers both a missing colon (-1) and an empty scheme (0), so scheme[0] below exists.
    if (colon <= 0) {
        *error = QStringLiteral("URI without a scheme");
        return false;
    }
    const QStringView scheme = text.left(colon);
    if (!scheme[0].isLetter()) {
        *error = QStringLiteral("URI scheme must start with a letter");
        return false;
    }
    // The 0x80 bound matters: isLetterOrNumber() and the isLetter() test above also accept letters
    // outside ASCII.
    for (QChar c : scheme)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'+' && c != u'-' && c != u'.') {
            *error = QStringLiteral("bad character in the URI scheme");
            return false;
        }
    for (QChar c : text)
        if (!isUriChar(c)) {
            *error = QStringLiteral("bad character in a URI");
            return false;
        }
    const bool sip =
        scheme.compare(u"sip", Qt::CaseInsensitive) == 0 || scheme.compare(u"sips", Qt::CaseInsensitive) == 0;
    if (out)
        out->m_scheme = scheme.toString().toLower();
    if (hasHeaders)
        *hasHeaders = false;
    QStringView rest = text.mid(colon + 1);
    if (!sip) {
        if (rest.isEmpty()) {
            *error = QStringLiteral("empty URI");
            return false;
        }
        if (out)
            out->m_opaque = rest.toString();
        return true;
    }
    // -1 means there is no user part, which is allowed; 0 is "sip:@host", which is not.
    const int at = int(text::find(rest, u'@'));
    if (at == 0) {
        *error = QStringLiteral("empty user part");
        return false;
    }
    if (at > 0) {
        if (out)
            out->m_user = rest.left(at).toString();
        rest = rest.mid(at + 1);
    }
    int i = 0;
    // The brackets stay part of the host, so toString() prints them back. For "[::1]:5060" close
    // is 4 and i becomes 5, the index of the port's colon.
    if (!rest.isEmpty() && rest[0] == u'[') {
        const int close = int(text::find(rest, u']'));
        if (close < 0) {
            *error = QStringLiteral("unclosed IPv6 reference");
            return false;
        }
        i = close + 1;
    } else {
        while (i < rest.size() && isHostChar(rest[i]))
            ++i;
    }
    if (i == 0) {
        *error = QStringLiteral("URI without a host");
        return false;
    }
    if (out)
        out->m_host = rest.left(i).toString();
    if (i < rest.size() && rest[i] == u':') {
        const int ps = ++i;
        while (i < rest.size() && rest[i].isDigit())
            ++i;
        bool ok = false;
        const int port = text::digitsToInt(rest.mid(ps, i - ps), &ok);
        // Zero is refused because a stored port of 0 means that none was given.
        if (!ok || port <= 0 || port > 65535) {
            *error = QStringLiteral("bad port in a URI");
            return false;
        }
        if (out)
            out->m_port = port;
    }
    // Searched from the end of the host and port, so parameters run up to the first "?" after
    // them.
    const int q = int(text::find(rest, u'?', i));
    const QStringView params = q < 0 ? rest.mid(i) : rest.mid(i, q - i);
    if (!params.isEmpty() && params[0] != u';') {
        *error = QStringLiteral("bad character after the host of a URI");
        return false;
    }
    for (QChar c : params)
        if (text::isWsp(c)) {
            *error = QStringLiteral("blank in URI parameters");
            return false;
        }
    if (!params.isEmpty()) {
        // ";a=b;c": every item needs a name
        qsizetype from = 1;
        // For ";a=b;c" the first round has from 1 and semi 4 and takes "a=b"; the second starts at
        // 5, finds no semicolon and takes "c". A trailing or doubled ";" leaves an empty item and
        // fails.
        while (true) {
            const qsizetype semi = text::find(params, u';', from);
            const QStringView item = params.mid(from, (semi < 0 ? params.size() : semi) - from);
            const int eq = int(text::find(item, u'='));
            const QStringView name = eq < 0 ? item : item.left(eq);
            if (name.isEmpty()) {
                *error = QStringLiteral("empty URI parameter");
                return false;
            }
            // The last field keeps "a" apart from "a=": both have an empty value.
            if (out)
                out->m_params.append(
                    {name.toString(), eq < 0 ? QString() : item.mid(eq + 1).toString(), eq >= 0});
            if (semi < 0)
                break;
            from = semi + 1;
        }
    }
    if (q >= 0) {
        if (q + 1 == rest.size()) {
            *error = QStringLiteral("empty URI headers");
            return false;
        }
        if (out)
            out->m_headers = rest.mid(q + 1).toString();
        if (hasHeaders)
            *hasHeaders = true;
    }
    return true;
}

// An empty user is refused by userPart(), so this cannot build a URI with a host alone. The port
// is stored unchecked, and toString() leaves out one that is 0 or negative.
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
    // The opaque part is printed as it was read; only the scheme was lowercased.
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
