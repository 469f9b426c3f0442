#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <optional>

// Lexical pieces of SIP (RFC 3261 §25) shared by the URI, name-addr, Via and
// message code, and the escaping rules of everything we write into a header.
namespace marvik::sip {

struct Param {
    QString name;
    QString value;
    bool hasValue = false;
};

// Header or URI parameters in their order; names compare case-insensitively.
class Params {
public:
    bool contains(const QString &name) const;
    QString value(const QString &name) const;
    void set(const QString &name, const QString &value);
    void setFlag(const QString &name);
    void remove(const QString &name);
    const QList<Param> &items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }
    QString toString() const; // ";a=b;c"
    void append(const Param &p) { m_items.append(p); }
    void append(Param &&p) { m_items.append(std::move(p)); }

private:
    QList<Param> m_items;
};

namespace text {

namespace detail {
constexpr bool tokenChar(char16_t u) {
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
           u == '.' || u == '!' || u == '%' || u == '*' || u == '_' || u == '+' || u == '`' || u == '\'' ||
           u == '~';
}
struct TokenTable {
    bool chars[128] = {};
    constexpr TokenTable() {
        for (char16_t u = 0; u < 128; ++u)
            chars[u] = tokenChar(u);
    }
};
inline constexpr TokenTable kTokenTable;
} // namespace detail

// Inline: the parser calls these for every character.
inline bool isTokenChar(QChar c) {
    return c.unicode() < 128 && detail::kTokenTable.chars[c.unicode()];
}
bool isToken(QStringView s);
inline bool isWsp(QChar c) {
    return c == u' ' || c == u'\t';
}
inline QStringView trimmed(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isWsp(s[b]))
        ++b;
    while (e > b && isWsp(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}
// QStringView::indexOf(QChar) without its general search set up, for the short pieces of a
// header; -1 when absent.
inline qsizetype find(QStringView s, char16_t c, qsizetype from = 0) {
    for (qsizetype i = from; i < s.size(); ++i)
        if (s[i].unicode() == c)
            return i;
    return -1;
}

// Splits a header value on the commas that separate its elements (never inside
// quotes or angle brackets). Empty elements are an error.
std::optional<QStringList> splitList(QStringView value, QString *error);
// The same elements as views into value, kept on the stack for short lists.
using ListItems = QVarLengthArray<QStringView, 8>;
bool splitList(QStringView value, ListItems &out, QString *error);

// ";name[=value]" repeated, with LWS allowed around ";" and "=". Values are tokens,
// hosts or quoted strings (kept quoted). With out null only the syntax is checked.
bool parseParams(QStringView s, Params &out, QString *error);
bool parseParams(QStringView s, Params *out, QString *error);

// A quoted-string for a header: backslash-escapes '"' and '\'; control characters
// (CR and LF included) are dropped, so nothing can end the header early.
QString quote(const QString &s);
// Reads one quoted-string at the start of s; sets consumed to its length.
std::optional<QString> unquote(QStringView s, int *consumed, QString *error);
// The same, writing the unquoted text only when out is given.
bool unquote(QStringView s, int *consumed, QString *out, QString *error);

// Percent-decodes; invalid escapes stay as they are.
QString percentDecode(QStringView s);

// A telephone number or user name made safe for the user part of a SIP URI:
// refused when empty or when it holds CR, LF or other control characters;
// characters outside RFC 3261's user set (";", "@", ">", "#", blanks...) are escaped.
std::optional<QString> userPart(const QString &user, QString *error);

// Long form of a header name: compact forms expanded, known names in their usual case.
QString canonicalHeaderName(QStringView name);

// The header names canonicalHeaderName() knows, so that parsing and lookups compare
// numbers instead of building strings. Some are known only by their compact form.
enum class HeaderId : quint8 {
    Unknown,
    Accept,
    Allow,
    Authorization,
    CallId,
    Contact,
    ContentLength,
    ContentType,
    CSeq,
    Date,
    Expires,
    From,
    MaxForwards,
    MinExpires,
    MinSE,
    ProxyAuthenticate,
    ProxyAuthorization,
    Reason,
    RecordRoute,
    Require,
    RetryAfter,
    Route,
    Server,
    SessionExpires,
    Supported,
    To,
    UserAgent,
    Via,
    WwwAuthenticate,
    Unsupported,
    Warning,
    Event,
    Subject,
    ContentEncoding,
    ReferTo,
    AllowEvents,
    AcceptLanguage,
    ReferredBy,
    AcceptContact,
    RejectContact,
    RequestDisposition,
    Identity,
    IdentityInfo,
};
HeaderId headerId(QStringView name);
const QString &headerName(HeaderId id); // the canonical name; empty for Unknown

// Decimal digits only (no sign, at most 20 of them) and not above max (32 bits at most).
std::optional<quint64> unsignedValue(QStringView v, quint64 max);
// What QStringView::toInt() gives for a run of QChar::isDigit() characters, quicker.
int digitsToInt(QStringView digits, bool *ok);

// "Authorization: Digest ..." values replaced for a log.
QByteArray redactCredentials(const QByteArray &message);

} // namespace text
} // namespace marvik::sip
