#include "sip/message/sip_text.h"

#include <QHash>
#include <QRegularExpression>

namespace marvik::sip {

bool Params::contains(const QString &name) const {
    for (const Param &p : m_items)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString Params::value(const QString &name) const {
    for (const Param &p : m_items)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.value;
    return {};
}

void Params::set(const QString &name, const QString &value) {
    for (Param &p : m_items)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            p.value = value;
            p.hasValue = true;
            return;
        }
    m_items.append({name, value, true});
}

void Params::setFlag(const QString &name) {
    if (!contains(name))
        m_items.append({name, {}, false});
}

void Params::remove(const QString &name) {
    m_items.removeIf([&](const Param &p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
}

QString Params::toString() const {
    QString out;
    for (const Param &p : m_items) {
        out += u';' + p.name;
        if (p.hasValue)
            out += u'=' + p.value;
    }
    return out;
}

namespace text {

bool isTokenChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0x80)
        return false;
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    switch (u) {
    case '-':
    case '.':
    case '!':
    case '%':
    case '*':
    case '_':
    case '+':
    case '`':
    case '\'':
    case '~':
        return true;
    default:
        return false;
    }
}

bool isToken(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!isTokenChar(c))
            return false;
    return true;
}

bool isWsp(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimmed(QStringView s) {
    int b = 0, e = int(s.size());
    while (b < e && isWsp(s[b]))
        ++b;
    while (e > b && isWsp(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

std::optional<QStringList> splitList(QStringView value, QString *error) {
    QStringList out;
    bool inQuote = false, inAngle = false;
    int start = 0;
    for (int i = 0; i <= value.size(); ++i) {
        const bool end = i == value.size();
        const QChar c = end ? QChar(u',') : value[i];
        if (inQuote) {
            if (c == u'\\' && !end)
                ++i;
            else if (c == u'"')
                inQuote = false;
            else if (end)
                break;
            continue;
        }
        if (c == u'"') {
            inQuote = true;
        } else if (c == u'<') {
            inAngle = true;
        } else if (c == u'>') {
            inAngle = false;
        } else if (c == u',' && (!inAngle || end)) {
            const QStringView item = trimmed(value.mid(start, i - start));
            if (item.isEmpty()) {
                *error = QStringLiteral("empty element in a list");
                return std::nullopt;
            }
            out.append(item.toString());
            start = i + 1;
        }
    }
    if (inQuote || inAngle) {
        *error = inQuote ? QStringLiteral("unbalanced quotes") : QStringLiteral("unclosed '<'");
        return std::nullopt;
    }
    return out;
}

std::optional<QString> unquote(QStringView s, int *consumed, QString *error) {
    if (s.isEmpty() || s[0] != u'"') {
        *error = QStringLiteral("quoted string expected");
        return std::nullopt;
    }
    QString out;
    for (int i = 1; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\\') {
            if (i + 1 >= s.size())
                break;
            const QChar n = s[++i];
            if (n == u'\r' || n == u'\n') {
                *error = QStringLiteral("line break in a quoted string");
                return std::nullopt;
            }
            out += n;
        } else if (c == u'"') {
            *consumed = i + 1;
            return out;
        } else if (c == u'\r' || c == u'\n') {
            *error = QStringLiteral("line break in a quoted string");
            return std::nullopt;
        } else {
            out += c;
        }
    }
    *error = QStringLiteral("unbalanced quotes");
    return std::nullopt;
}

bool parseParams(QStringView s, Params &out, QString *error) {
    int i = 0;
    const int n = int(s.size());
    auto skipWs = [&] {
        while (i < n && isWsp(s[i]))
            ++i;
    };
    skipWs();
    while (i < n) {
        if (s[i] != u';') {
            *error = QStringLiteral("';' expected before a parameter");
            return false;
        }
        ++i;
        skipWs();
        const int nameStart = i;
        while (i < n && isTokenChar(s[i]))
            ++i;
        if (i == nameStart) {
            *error = QStringLiteral("empty parameter");
            return false;
        }
        Param p{s.mid(nameStart, i - nameStart).toString(), {}, false};
        skipWs();
        if (i < n && s[i] == u'=') {
            ++i;
            skipWs();
            if (i < n && s[i] == u'"') {
                int used = 0;
                const auto q = unquote(s.mid(i), &used, error);
                if (!q)
                    return false;
                p.value = s.mid(i, used).toString();
                i += used;
            } else {
                const int vs = i;
                while (i < n && (isTokenChar(s[i]) || s[i] == u':' || s[i] == u'[' || s[i] == u']'))
                    ++i;
                if (i == vs) {
                    *error = QStringLiteral("empty value of parameter ") + p.name;
                    return false;
                }
                p.value = s.mid(vs, i - vs).toString();
            }
            p.hasValue = true;
        }
        out.append(p);
        skipWs();
    }
    return true;
}

QString quote(const QString &s) {
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            continue;
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

QString percentDecode(QStringView s) {
    const QByteArray in = s.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size()) {
            bool ok = false;
            const int v = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(v);
                i += 2;
                continue;
            }
        }
        out += in[i];
    }
    return QString::fromUtf8(out);
}

std::optional<QString> userPart(const QString &user, QString *error) {
    if (user.isEmpty()) {
        *error = QStringLiteral("empty user part");
        return std::nullopt;
    }
    QString out;
    for (const char c : user.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            *error = QStringLiteral("control character in a user part");
            return std::nullopt;
        }
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           QByteArrayView("-_.!~*'()&=+$,/").contains(char(u));
        if (plain)
            out += QChar(u);
        else
            out += QStringLiteral("%%1").arg(u, 2, 16, QChar(u'0')).toUpper();
    }
    return out;
}

QString canonicalHeaderName(QStringView name) {
    static const QHash<QString, QString> known = [] {
        QHash<QString, QString> h;
        const char *compact[][2] = {{"i", "Call-ID"},
                                    {"m", "Contact"},
                                    {"e", "Content-Encoding"},
                                    {"l", "Content-Length"},
                                    {"c", "Content-Type"},
                                    {"f", "From"},
                                    {"s", "Subject"},
                                    {"k", "Supported"},
                                    {"t", "To"},
                                    {"v", "Via"},
                                    {"o", "Event"},
                                    {"r", "Refer-To"},
                                    {"b", "Referred-By"},
                                    {"x", "Session-Expires"},
                                    {"u", "Allow-Events"},
                                    {"a", "Accept-Contact"},
                                    {"j", "Reject-Contact"},
                                    {"d", "Request-Disposition"},
                                    {"y", "Identity"},
                                    {"n", "Identity-Info"}};
        for (const auto &p : compact)
            h.insert(QString::fromLatin1(p[0]), QString::fromLatin1(p[1]));
        const char *names[] = {"Accept",
                               "Allow",
                               "Authorization",
                               "Call-ID",
                               "Contact",
                               "Content-Length",
                               "Content-Type",
                               "CSeq",
                               "Date",
                               "Expires",
                               "From",
                               "Max-Forwards",
                               "Min-Expires",
                               "Min-SE",
                               "Proxy-Authenticate",
                               "Proxy-Authorization",
                               "Reason",
                               "Record-Route",
                               "Require",
                               "Retry-After",
                               "Route",
                               "Server",
                               "Session-Expires",
                               "Supported",
                               "To",
                               "User-Agent",
                               "Via",
                               "WWW-Authenticate",
                               "Unsupported",
                               "Warning",
                               "Event",
                               "Subject",
                               "Content-Encoding",
                               "Refer-To",
                               "Allow-Events",
                               "Accept-Language"};
        for (const char *n : names)
            h.insert(QString::fromLatin1(n).toLower(), QString::fromLatin1(n));
        return h;
    }();
    const QString lower = name.toString().toLower();
    const auto it = known.constFind(lower);
    return it != known.constEnd() ? *it : name.toString();
}

QByteArray redactCredentials(const QByteArray &message) {
    static const QRegularExpression re(QStringLiteral("^((?:Proxy-)?Authorization[ \\t]*:)[^\\r\\n]*"),
                                       QRegularExpression::MultilineOption |
                                           QRegularExpression::CaseInsensitiveOption);
    QString s = QString::fromUtf8(message);
    s.replace(re, QStringLiteral("\\1 [redacted]"));
    return s.toUtf8();
}

} // namespace text
} // namespace marvik::sip
