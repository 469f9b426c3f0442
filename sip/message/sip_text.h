#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

private:
    QList<Param> m_items;
};

namespace text {

bool isTokenChar(QChar c);
bool isToken(QStringView s);
bool isWsp(QChar c);
QStringView trimmed(QStringView s);

// Splits a header value on the commas that separate its elements (never inside
// quotes or angle brackets). Empty elements are an error.
std::optional<QStringList> splitList(QStringView value, QString *error);

// ";name[=value]" repeated, with LWS allowed around ";" and "=". Values are tokens,
// hosts or quoted strings (kept quoted).
bool parseParams(QStringView s, Params &out, QString *error);

// A quoted-string for a header: backslash-escapes '"' and '\'; control characters
// (CR and LF included) are dropped, so nothing can end the header early.
QString quote(const QString &s);
// Reads one quoted-string at the start of s; sets consumed to its length.
std::optional<QString> unquote(QStringView s, int *consumed, QString *error);

// Percent-decodes; invalid escapes stay as they are.
QString percentDecode(QStringView s);

// A telephone number or user name made safe for the user part of a SIP URI:
// refused when empty or when it holds CR, LF or other control characters;
// characters outside RFC 3261's user set (";", "@", ">", "#", blanks...) are escaped.
std::optional<QString> userPart(const QString &user, QString *error);

// Long form of a header name: compact forms expanded, known names in their usual case.
QString canonicalHeaderName(QStringView name);

// "Authorization: Digest ..." values replaced for a log.
QByteArray redactCredentials(const QByteArray &message);

} // namespace text
} // namespace marvik::sip
