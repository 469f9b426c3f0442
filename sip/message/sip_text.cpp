/*
 * Holds the rules for SIP text at the level below whole messages: parameters, comma lists, quoted
 * strings, percent escapes, header names and numbers. Parsers read views and report failure by
 * their result plus an error text, which they write without testing the pointer, so it must not be
 * null. parseParams() relies on unquote() to get past quoted values. headerId() maps a name to an
 * enum value that is also an index into kKnownNames, and headerName() uses the same index for the
 * way back.
 */
#include "sip/message/sip_text.h"

#include <QRegularExpression>

#include <QVarLengthArray>

#include <array>
#include <string_view>

namespace marvik::sip {

bool Params::contains(const QString &name) const {
    for (const Param &p : m_items)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A parameter without a value, such as ;lr, and an absent one both give an empty string;
// contains() tells them apart. If a name occurs twice, the first counts.
QString Params::value(const QString &name) const {
    for (const Param &p : m_items)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.value;
    return {};
}

// Changes the first match in place, so the order is kept, and a flag turns into name=value.
// toString() adds no quotes, so a value that needs them must bring them.
void Params::set(const QString &name, const QString &value) {
    for (Param &p : m_items)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            p.value = value;
            p.hasValue = true;
            return;
        }
    m_items.append({name, value, true});
}

// An existing parameter of that name keeps its value, if it has one.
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

// An empty string is no token. Callers use this to refuse a missing header name or method.
bool isToken(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!isTokenChar(c))
            return false;
    return true;
}

// Splits at commas outside quotes and angle brackets: <sip:a,b>, "x, y" <sip:c> gives two items.
// They are views into value, and out may already hold some when the result is false.
bool splitList(QStringView value, ListItems &out, QString *error) {
    bool inQuote = false, inAngle = false;
    int start = 0;
    // Runs one step past the end and pretends a comma there, so the last element is closed by the
    // same code as the others. An empty value therefore fails as an empty element, as do "a,,b"
    // and "a,".
    for (int i = 0; i <= value.size(); ++i) {
        const bool end = i == value.size();
        const QChar c = end ? QChar(u',') : value[i];
        if (inQuote) {
            // Jumps over the escaped character, so that \" does not close the quotes. After a
            // backslash at the very end the loop stops with inQuote still set, which is an error
            // below.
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
                return false;
            }
            out.append(item);
            start = i + 1;
        }
    }
    if (inQuote || inAngle) {
        *error = inQuote ? QStringLiteral("unbalanced quotes") : QStringLiteral("unclosed '<'");
        return false;
    }
    return true;
}

std::optional<QStringList> splitList(QStringView value, QString *error) {
    ListItems items;
    if (!splitList(value, items, error))
        return std::nullopt;
    QStringList out;
    out.reserve(items.size());
    for (QStringView item : items)
        out.append(item.toString());
    return out;
}

// consumed counts the quotes and backslashes too: for "a\"b" it is 6, while out gets the three
// characters a"b. It is set only on success. out may be null when just the length is wanted;
// otherwise text is appended, and part of it may remain after a failure.
bool unquote(QStringView s, int *consumed, QString *out, QString *error) {
    if (s.isEmpty() || s[0] != u'"') {
        *error = QStringLiteral("quoted string expected");
        return false;
    }
    for (int i = 1; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\\') {
            if (i + 1 >= s.size())
                break;
            const QChar n = s[++i];
            if (n == u'\r' || n == u'\n') {
                *error = QStringLiteral("line break in a quoted string");
                return false;
            }
            if (out)
                *out += n;
        } else if (c == u'"') {
            *consumed = i + 1;
            return true;
        } else if (c == u'\r' || c == u'\n') {
            *error = QStringLiteral("line break in a quoted string");
            return false;
        } else if (out) {
            *out += c;
        }
    }
    *error = QStringLiteral("unbalanced quotes");
    return false;
}

std::optional<QString> unquote(QStringView s, int *consumed, QString *error) {
    QString out;
    if (!unquote(s, consumed, &out, error))
        return std::nullopt;
    return out;
}

bool parseParams(QStringView s, Params &out, QString *error) {
    return parseParams(s, &out, error);
}

// Reads ;name and ;name=value with optional blanks around ';' and '='. From ";tag=ab ; lr" it
// appends tag with the value ab, then lr as a flag. A null out checks the syntax alone. Parameters
// ahead of a bad one stay in out, so its content counts only after true.
bool parseParams(QStringView s, Params *out, QString *error) {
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
        const QStringView name = s.mid(nameStart, i - nameStart);
        QStringView value;
        bool hasValue = false;
        skipWs();
        if (i < n && s[i] == u'=') {
            ++i;
            skipWs();
            if (i < n && s[i] == u'"') {
                int used = 0;
                // Only the length is needed. The value keeps its quotes and backslashes so that
                // Params::toString() can write it back unchanged; whoever wants the plain text has
                // to unquote() it.
                if (!unquote(s.mid(i), &used, nullptr, error))
                    return false;
                value = s.mid(i, used);
                i += used;
            } else {
                const int vs = i;
                // Colons and brackets are let in for values that hold an IPv6 address or a host
                // with a port.
                while (i < n && (isTokenChar(s[i]) || s[i] == u':' || s[i] == u'[' || s[i] == u']'))
                    ++i;
                if (i == vs) {
                    *error = QStringLiteral("empty value of parameter ") + name.toString();
                    return false;
                }
                value = s.mid(vs, i - vs);
            }
            hasValue = true;
        }
        if (out)
            out->append(Param{name.toString(), value.toString(), hasValue});
        skipWs();
    }
    return true;
}

// The counterpart of unquote(), which gives the same text back except for control characters, tab
// included; those are dropped here.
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

// Works on bytes because one character can be spread over several escapes: %C3%A9 becomes two
// bytes that the final fromUtf8() joins into one letter. There is a single pass, so %2541 gives
// %41 and not A.
QString percentDecode(QStringView s) {
    const QByteArray in = s.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        // An escape that is cut off or not hexadecimal, such as "%4" or "%zz", stays in the text
        // as it is.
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

// Escapes plain text byte by byte in UTF-8, so "a b" gives a%20b. '%' is escaped as well: input
// that already holds %20 comes out with %2520, so it must not be escaped beforehand.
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
        // '@' and ':' have to stay out of this set, because in a URI they end the user part or
        // start a password.
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           QByteArrayView("-_.!~*'()&=+$,/").contains(char(u));
        if (plain)
            out += QLatin1Char(char(u));
        else
            out += QStringLiteral("%%1").arg(u, 2, 16, QChar(u'0')).toUpper();
    }
    return out;
}

namespace {

// A row's position is the number of its id. A new enum value needs its row at the same place, or
// headerName() would return a neighbour's name.
struct KnownName {
    std::string_view name;
    HeaderId id;
    bool longForm; // false: known only by its compact letter
};

// In the order of HeaderId.
constexpr KnownName kKnownNames[] = {{"", HeaderId::Unknown, false},
                                     {"Accept", HeaderId::Accept, true},
                                     {"Allow", HeaderId::Allow, true},
                                     {"Authorization", HeaderId::Authorization, true},
                                     {"Call-ID", HeaderId::CallId, true},
                                     {"Contact", HeaderId::Contact, true},
                                     {"Content-Length", HeaderId::ContentLength, true},
                                     {"Content-Type", HeaderId::ContentType, true},
                                     {"CSeq", HeaderId::CSeq, true},
                                     {"Date", HeaderId::Date, true},
                                     {"Expires", HeaderId::Expires, true},
                                     {"From", HeaderId::From, true},
                                     {"Max-Forwards", HeaderId::MaxForwards, true},
                                     {"Min-Expires", HeaderId::MinExpires, true},
                                     {"Min-SE", HeaderId::MinSE, true},
                                     {"Proxy-Authenticate", HeaderId::ProxyAuthenticate, true},
                                     {"Proxy-Authorization", HeaderId::ProxyAuthorization, true},
                                     {"Reason", HeaderId::Reason, true},
                                     {"Record-Route", HeaderId::RecordRoute, true},
                                     {"Require", HeaderId::Require, true},
                                     {"Retry-After", HeaderId::RetryAfter, true},
                                     {"Route", HeaderId::Route, true},
                                     {"Server", HeaderId::Server, true},
                                     {"Session-Expires", HeaderId::SessionExpires, true},
                                     {"Supported", HeaderId::Supported, true},
                                     {"To", HeaderId::To, true},
                                     {"User-Agent", HeaderId::UserAgent, true},
                                     {"Via", HeaderId::Via, true},
                                     {"WWW-Authenticate", HeaderId::WwwAuthenticate, true},
                                     {"Unsupported", HeaderId::Unsupported, true},
                                     {"Warning", HeaderId::Warning, true},
                                     {"Event", HeaderId::Event, true},
                                     {"Subject", HeaderId::Subject, true},
                                     {"Content-Encoding", HeaderId::ContentEncoding, true},
                                     {"Refer-To", HeaderId::ReferTo, true},
                                     {"Allow-Events", HeaderId::AllowEvents, true},
                                     {"Accept-Language", HeaderId::AcceptLanguage, true},
                                     {"Referred-By", HeaderId::ReferredBy, false},
                                     {"Accept-Contact", HeaderId::AcceptContact, false},
                                     {"Reject-Contact", HeaderId::RejectContact, false},
                                     {"Request-Disposition", HeaderId::RequestDisposition, false},
                                     {"Identity", HeaderId::Identity, false},
                                     {"Identity-Info", HeaderId::IdentityInfo, false}};

// An unassigned letter gives Unknown, and the header then keeps its one-letter name. For b, a, j,
// d, y and n the letter is the only spelling that leads to the id.
HeaderId compactId(char16_t c) { // c in lower case
    switch (c) {
    case 'i':
        return HeaderId::CallId;
    case 'm':
        return HeaderId::Contact;
    case 'e':
        return HeaderId::ContentEncoding;
    case 'l':
        return HeaderId::ContentLength;
    case 'c':
        return HeaderId::ContentType;
    case 'f':
        return HeaderId::From;
    case 's':
        return HeaderId::Subject;
    case 'k':
        return HeaderId::Supported;
    case 't':
        return HeaderId::To;
    case 'v':
        return HeaderId::Via;
    case 'o':
        return HeaderId::Event;
    case 'r':
        return HeaderId::ReferTo;
    case 'b':
        return HeaderId::ReferredBy;
    case 'x':
        return HeaderId::SessionExpires;
    case 'u':
        return HeaderId::AllowEvents;
    case 'a':
        return HeaderId::AcceptContact;
    case 'j':
        return HeaderId::RejectContact;
    case 'd':
        return HeaderId::RequestDisposition;
    case 'y':
        return HeaderId::Identity;
    case 'n':
        return HeaderId::IdentityInfo;
    default:
        return HeaderId::Unknown;
    }
}

bool isAscii(QStringView s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

char16_t asciiLower(char16_t c) {
    return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
}

// For ASCII names, where case folding is the ASCII one. The long forms are looked up among
// those of the same first letter.
HeaderId asciiHeaderId(QStringView name) {
    const qsizetype n = name.size();
    if (n == 0)
        return HeaderId::Unknown;
    const char16_t first = asciiLower(name[0].unicode());
    if (n == 1)
        return compactId(first);
    // Besides saving the search, this keeps the index first - 'a' within 0 to 25.
    if (first < 'a' || first > 'z')
        return HeaderId::Unknown;
    // Built once, on first use. Rows without longForm are left out, so a written-out "Referred-By"
    // yields Unknown. No letter has more than six names, which fits the eight places held inline.
    static const auto byFirst = [] {
        std::array<QVarLengthArray<HeaderId, 8>, 26> out;
        for (const KnownName &k : kKnownNames)
            if (k.longForm)
                out[asciiLower(char16_t(k.name[0])) - 'a'].append(k.id);
        return out;
    }();
    for (const HeaderId id : byFirst[first - 'a']) {
        const std::string_view known = kKnownNames[int(id)].name;
        // Length rules out most candidates cheaply: under 'r' only Route has five letters, so
        // "route" is compared with that name alone.
        if (qsizetype(known.size()) != n)
            continue;
        qsizetype i = 1;
        while (i < n && asciiLower(name[i].unicode()) == asciiLower(char16_t(known[i])))
            ++i;
        if (i == n)
            return id;
    }
    return HeaderId::Unknown;
}

} // namespace

HeaderId headerId(QStringView name) {
    if (isAscii(name))
        return asciiHeaderId(name);
    // A few characters beyond ASCII have an ASCII lower case, such as the Kelvin sign U+212A,
    // which becomes k. Looking up the lowered name keeps the result in line with Qt's
    // case-insensitive comparison.
    const QString lower = name.toString().toLower();
    return isAscii(lower) ? asciiHeaderId(lower) : HeaderId::Unknown;
}

// The list lives until the program ends, so views of these names, such as those a message field
// hands out, stay valid.
const QString &headerName(HeaderId id) {
    static const QList<QString> names = [] {
        QList<QString> out;
        for (const KnownName &k : kKnownNames)
            out.append(QString::fromLatin1(k.name.data(), qsizetype(k.name.size())));
        return out;
    }();
    return names[int(id)];
}

// "v" and "VIA" both give "Via"; an unknown name comes back in the case it was written.
QString canonicalHeaderName(QStringView name) {
    const HeaderId id = headerId(name);
    return id == HeaderId::Unknown ? name.toString() : headerName(id);
}

// Accepts digits only, so a sign, a blank or an empty text gives nullopt. With max 255, "300" runs
// through 3 and 30 and fails at 300. Leading zeros are fine within the 20 characters.
std::optional<quint64> unsignedValue(QStringView v, quint64 max) {
    if (v.isEmpty() || v.size() > 20)
        return std::nullopt;
    quint64 n = 0;
    for (QChar c : v) {
        const char16_t u = c.unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        n = n * 10 + (u - '0');
        if (n > max) // max fits in 32 bits, so this also stops any overflow
            return std::nullopt;
    }
    return n;
}

// The text must already be known to hold digits, since the quick path does not test them, and ok
// must not be null.
int digitsToInt(QStringView digits, bool *ok) {
    // Nine digits reach at most 999999999, which fits an int. Longer text goes to toInt(), which
    // reports overflow through ok.
    if (digits.isEmpty() || digits.size() > 9 || !isAscii(digits))
        return digits.toInt(ok);
    int n = 0;
    for (QChar c : digits)
        n = n * 10 + (c.unicode() - '0');
    *ok = true;
    return n;
}

QByteArray redactCredentials(const QByteArray &message) {
    // MultilineOption lets ^ match at every line start, so the word inside another header's value
    // is no match. The match stops before CR or LF, which keeps the line ends, and \1 puts the
    // name back as written.
    static const QRegularExpression re(QStringLiteral("^((?:Proxy-)?Authorization[ \\t]*:)[^\\r\\n]*"),
                                       QRegularExpression::MultilineOption |
                                           QRegularExpression::CaseInsensitiveOption);
    QString s = QString::fromUtf8(message);
    s.replace(re, QStringLiteral("\\1 [redacted]"));
    return s.toUtf8();
}

} // namespace text
} // namespace marvik::sip
