/*
 * Turns received bytes into a start line, a list of header fields and a body, and turns such a
 * message back into bytes. parse() decodes the headers once into m_head, cuts that text into
 * lines, and runs each header through checkHeader() before storing it, as a view into m_head where
 * possible. Lookups and edits by name go through sameName(), so compact and long names find each
 * other. Values set later own their text and get no syntax check, so the typed readers can still
 * meet a bad one. serialize() writes the fields in stored order.
 */
#include "sip/message/sip_message.h"

#include <QVarLengthArray>

#include <cstring>

namespace marvik::sip {

namespace {

using text::HeaderId;

// A CR or LF left in a value would end the header line early in serialize(), and the rest would
// read as another header. The pieces are joined without a space: "a\r\nb" becomes "ab".
QString clean(const QString &v) {
    QString out = v;
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

// "number method"; the method is a view into value.
bool splitCSeq(QStringView value, quint32 *number, QStringView *method) {
    // For "314159 INVITE" the loop stops at i = 6; the left part gives 314159 and the trimmed rest
    // INVITE. method may be overwritten even when the result is false, number only on success.
    const QStringView v = text::trimmed(value);
    int i = 0;
    while (i < v.size() && !text::isWsp(v[i]))
        ++i;
    const auto n = text::unsignedValue(v.left(i), 0x7fffffffu);
    if (!n)
        return false;
    *method = text::trimmed(v.mid(i));
    if (!text::isToken(*method) || i == v.size())
        return false;
    *number = quint32(*n);
    return true;
}

bool isMultiValued(HeaderId id) {
    return id == HeaderId::Via || id == HeaderId::Contact || id == HeaderId::Route ||
           id == HeaderId::RecordRoute;
}

// Checks the headers whose syntax we rely on.
bool checkHeader(HeaderId id, QStringView value, QString *error) {
    QString why;
    switch (id) {
    case HeaderId::Via:
        if (!Via::checkList(value, &why)) {
            *error = QStringLiteral("bad Via: ") + why;
            return false;
        }
        return true;
    case HeaderId::From:
    case HeaderId::To:
        if (!NameAddr::check(value, &why)) {
            *error = QStringLiteral("bad %1: %2").arg(text::headerName(id), why);
            return false;
        }
        return true;
    case HeaderId::Contact:
        // A lone "*" is the Contact form with which a REGISTER drops all bindings. It is no
        // address, so it must bypass the list check.
        if (value != u"*" && !NameAddr::checkList(value, &why)) {
            *error = QStringLiteral("bad Contact: ") + why;
            return false;
        }
        return true;
    case HeaderId::Route:
    case HeaderId::RecordRoute:
        if (!NameAddr::checkList(value, &why)) {
            *error = QStringLiteral("bad %1: %2").arg(text::headerName(id), why);
            return false;
        }
        return true;
    case HeaderId::CSeq: {
        quint32 number = 0;
        QStringView method;
        if (!splitCSeq(value, &number, &method)) {
            *error = QStringLiteral("bad CSeq");
            return false;
        }
        return true;
    }
    case HeaderId::MaxForwards:
        if (!text::unsignedValue(value, 255)) {
            *error = QStringLiteral("bad Max-Forwards");
            return false;
        }
        return true;
    case HeaderId::Expires:
    case HeaderId::MinExpires:
        if (!text::unsignedValue(value, 0xffffffffu)) {
            *error = QStringLiteral("bad ") + text::headerName(id);
            return false;
        }
        return true;
    case HeaderId::Date:
        if (!value.endsWith(u" GMT")) {
            *error = QStringLiteral("Date not in GMT");
            return false;
        }
        return true;
    case HeaderId::CallId:
        if (value.isEmpty() || text::find(value, u' ') >= 0 || text::find(value, u'\t') >= 0) {
            *error = QStringLiteral("bad Call-ID");
            return false;
        }
        return true;
    // Other headers pass with whatever value they have. Content-Length is among them because
    // parse() judges it after seeing all lines.
    default:
        return true;
    }
}

struct Line {
    QStringView text;
    bool lineBreak; // holds a CR or LF that is not part of a CRLF
};
using Lines = QVarLengthArray<Line, 32>;

// Cuts at CRLF only. A lone CR or LF stays in the text and sets the flag: "a\r\nb\nc" gives "a"
// unflagged and "b\nc" flagged. Even an empty head yields one line, which is why parse() can call
// lines.first() without a test.
void splitLines(QStringView head, Lines &out) {
    qsizetype from = 0;
    bool lineBreak = false;
    const qsizetype n = head.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = head[i].unicode();
        if (c > u'\r')
            continue;
        if (c == u'\r' && i + 1 < n && head[i + 1] == u'\n') {
            out.append({head.sliced(from, i - from), lineBreak});
            lineBreak = false;
            // Steps onto the LF; the loop's own increment then passes it. With "a\r\nb" the CR is
            // at 1, i becomes 2 and from 3.
            from = ++i + 1;
        } else if (c == u'\r' || c == u'\n') {
            lineBreak = true;
        }
    }
    out.append({head.sliced(from), lineBreak});
}

// Where the first CRLF CRLF starts; -1 when there is none.
qsizetype findHeadEnd(const QByteArray &data) {
    // Jumps from CR to CR. In "A\r\r\n\r\n" the CR at 1 does not start the sequence and the one at
    // 2 does, so the result is 2; the stray CR stays in the head and makes parse() refuse it.
    const char *const begin = data.constData();
    const char *const end = begin + data.size();
    for (const char *p = begin; p < end; ++p) {
        p = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)));
        if (!p)
            return -1;
        if (end - p >= 4 && p[1] == '\n' && p[2] == '\r' && p[3] == '\n')
            return p - begin;
    }
    return -1;
}

// "SIP/2.0 " three digits, the first 1 to 6, then nothing or " " and the reason
bool parseStatusLine(QStringView start, int *code, QStringView *reason) {
    if (start.size() < 11 || !start.startsWith(u"SIP/2.0 "))
        return false;
    const char16_t a = start[8].unicode(), b = start[9].unicode(), c = start[10].unicode();
    if (a < '1' || a > '6' || b < '0' || b > '9' || c < '0' || c > '9')
        return false;
    // Without this test a number such as 2000 would be taken for 200. A line that ends right after
    // the digits is accepted and gets an empty reason.
    if (start.size() > 11 && start[11] != u' ')
        return false;
    *code = (a - '0') * 100 + (b - '0') * 10 + (c - '0');
    *reason = start.mid(qMin<qsizetype>(12, start.size()));
    return true;
}

} // namespace

// m_code stays 0, which is what makes isRequest() true. No headers are added; missingHeader()
// tells what the caller still has to supply.
SipMessage SipMessage::request(const QString &method, const QString &requestUri) {
    SipMessage m;
    m.m_method = Text(method);
    m.m_uri = Text(requestUri);
    return m;
}

SipMessage SipMessage::response(int code, const QString &reason) {
    SipMessage m;
    m.m_code = code;
    m.m_reason = Text(reason);
    return m;
}

// Goes through start line, headers, Content-Length, body and CSeq method in that order and returns
// at the first failure. The result keeps no pointer into data, since the headers are decoded into
// a new string and the body is copied.
std::optional<SipMessage> SipMessage::parse(const QByteArray &data, QString *error) {
    QString dummy;
    if (!error)
        error = &dummy;
    const qsizetype headerEnd = findHeadEnd(data);
    if (headerEnd < 0) {
        *error = QStringLiteral("no empty line after the headers");
        return std::nullopt;
    }
    SipMessage m;
    // m_head must not change after this line, because the method, URI, reason and unfolded values
    // below are views into it. Moving m out is fine, as the string's characters stay where they
    // are.
    m.m_head = QString::fromUtf8(data.constData(), headerEnd);
    const QStringView head = m.m_head;
    // The decoder puts U+FFFD in place of bytes that are not UTF-8, so finding it marks a bad
    // head. The body is not decoded and may hold any bytes.
    if (head.contains(QChar::ReplacementCharacter)) {
        *error = QStringLiteral("headers are not UTF-8");
        return std::nullopt;
    }
    Lines lines;
    splitLines(head, lines);
    const QStringView start = lines.first().text;
    if (lines.first().lineBreak) {
        *error = QStringLiteral("bare line break in the start line");
        return std::nullopt;
    }
    if (start.startsWith(u"SIP/")) {
        QStringView reason;
        if (!parseStatusLine(start, &m.m_code, &reason)) {
            *error = start.startsWith(u"SIP/2.0 ") ? QStringLiteral("bad status code")
                                                   : QStringLiteral("unsupported SIP version");
            return std::nullopt;
        }
        m.m_reason = Text(reason);
    } else {
        const qsizetype sp1 = text::find(start, u' ');
        const qsizetype sp2 = sp1 < 0 ? -1 : text::find(start, u' ', sp1 + 1);
        // Wants exactly two spaces and three non-empty parts. In "INVITE sip:a@b SIP/2.0" sp1 is 6
        // and sp2 is 14; a third space, or two in a row, fails.
        if (sp2 < 0 || text::find(start, u' ', sp2 + 1) >= 0 || sp1 == 0 || sp2 == sp1 + 1 ||
            sp2 + 1 == start.size()) {
            *error = QStringLiteral("request line is not 'method SP uri SP version'");
            return std::nullopt;
        }
        const QStringView method = start.left(sp1);
        const QStringView uri = start.mid(sp1 + 1, sp2 - sp1 - 1);
        if (!text::isToken(method)) {
            *error = QStringLiteral("bad method");
            return std::nullopt;
        }
        if (start.mid(sp2 + 1) != u"SIP/2.0") {
            *error = QStringLiteral("unsupported SIP version");
            return std::nullopt;
        }
        QString why;
        bool uriHeaders = false;
        if (!SipUri::check(uri, &uriHeaders, &why)) {
            *error = QStringLiteral("bad Request-URI: ") + why;
            return std::nullopt;
        }
        if (uriHeaders) {
            *error = QStringLiteral("Request-URI with headers");
            return std::nullopt;
        }
        m.m_method = Text(method);
        m.m_uri = Text(uri);
    }
    m.m_fields.reserve(lines.size() - 1);
    QStringView contentLength, cseq;
    int contentLengths = 0;
    bool hasCSeq = false;
    for (qsizetype li = 1; li < lines.size(); ++li) {
        QStringView line = lines[li].text;
        // The loop below consumes continuation lines, so one met here directly follows the start
        // line and has no header to belong to.
        if (line.isEmpty() || text::isWsp(line[0])) {
            *error = QStringLiteral("continuation line without a header");
            return std::nullopt;
        }
        bool lineBreak = lines[li].lineBreak;
        QString folded; // the header's lines joined, when it goes on over several
        while (li + 1 < lines.size() && !lines[li + 1].text.isEmpty() && text::isWsp(lines[li + 1].text[0])) {
            if (folded.isNull())
                folded = line.toString();
            ++li;
            folded += u' ' + text::trimmed(lines[li].text).toString();
            lineBreak = lineBreak || lines[li].lineBreak;
        }
        if (lineBreak) {
            *error = QStringLiteral("bare line break in a header");
            return std::nullopt;
        }
        if (!folded.isNull())
            line = folded;
        const qsizetype colon = text::find(line, u':');
        // A line without a colon gets an empty name, which isToken() refuses, so it fails at the
        // same test as a line that starts with the colon.
        const QStringView name = colon < 0 ? QStringView() : text::trimmed(line.left(colon));
        if (!text::isToken(name)) {
            *error = QStringLiteral("bad header line");
            return std::nullopt;
        }
        const QStringView value = text::trimmed(line.mid(colon + 1));
        Field f;
        f.id = text::headerId(name);
        if (!checkHeader(f.id, value, error))
            return std::nullopt;
        // An unfolded line lies in m_head and can be pointed into. A folded one lies in a local
        // string that ends with this pass of the loop, so the field needs its own copy.
        if (folded.isNull()) {
            if (f.id == HeaderId::Unknown)
                f.name = Text(name);
            f.value = Text(value);
        } else {
            if (f.id == HeaderId::Unknown)
                f.name = Text(name.toString());
            f.value = Text(value.toString());
        }
        // This view and the one for CSeq survive the move of f into the list, because moving a
        // string leaves its characters in place.
        if (f.id == HeaderId::ContentLength && contentLengths++ == 0)
            contentLength = f.value.view();
        if (f.id == HeaderId::CSeq && !hasCSeq) {
            cseq = f.value.view();
            hasCSeq = true;
        }
        m.m_fields.append(std::move(f));
    }
    if (contentLengths > 1) {
        *error = QStringLiteral("more than one Content-Length");
        return std::nullopt;
    }
    const qsizetype bodyStart = headerEnd + 4;
    qsizetype bodySize = data.size() - bodyStart;
    // Without a Content-Length the body is all that follows the headers. With 10 bytes there, "4"
    // keeps the first four, "0" none, and "12" is refused.
    if (contentLengths == 1) {
        const auto n = text::unsignedValue(contentLength, 0x7fffffffu);
        if (!n) {
            *error = QStringLiteral("bad Content-Length");
            return std::nullopt;
        }
        if (*n > quint64(bodySize)) {
            *error = QStringLiteral("Content-Length %1 exceeds the body of %2 bytes").arg(*n).arg(bodySize);
            return std::nullopt;
        }
        bodySize = qsizetype(*n); // bytes after the stated body are not part of this message
    }
    if (bodySize > 0)
        m.m_body = data.mid(bodyStart, bodySize);
    quint32 number = 0;
    QStringView cseqMethod;
    // The value has already passed checkHeader(), so this split only recovers the method.
    // Responses have no method of their own to compare with. The comparison respects case.
    if (m.isRequest() && hasCSeq && splitCSeq(cseq, &number, &cseqMethod) &&
        cseqMethod != m.m_method.view()) {
        *error = QStringLiteral("CSeq method differs from the request method");
        return std::nullopt;
    }
    return m;
}
// A known name is kept as its id alone and written in canonical form later, so a header added as
// "v" goes out as "Via".
SipMessage::Field SipMessage::field(const QString &name, const QString &value) {
    Field f;
    f.id = text::headerId(name);
    if (f.id == HeaderId::Unknown)
        f.name = Text(name);
    f.value = Text(clean(value));
    return f;
}

// Two known ids decide by themselves. Otherwise the text decides, because some names are known by
// their compact letter only: a received "b" has the id ReferredBy, the written-out "Referred-By"
// has none, and both compare as "Referred-By".
bool SipMessage::sameName(const Field &f, HeaderId id, QStringView name) {
    if (f.id != HeaderId::Unknown && id != HeaderId::Unknown)
        return f.id == id;
    return f.nameView().compare(name, Qt::CaseInsensitive) == 0;
}

// Calls f with the matching fields in message order until it returns false. canonical is the long
// form of a compact name, so that it can also match fields stored by text.
template <typename F> void SipMessage::forEachNamed(const QString &name, F &&f) const {
    const HeaderId id = text::headerId(name);
    const QStringView canonical = id == HeaderId::Unknown ? QStringView(name) : text::headerName(id);
    for (const Field &field : m_fields)
        if (sameName(field, id, canonical) && !f(field))
            return;
}

QString SipMessage::header(const QString &name) const {
    QString out;
    forEachNamed(name, [&](const Field &f) {
        out = f.value.toString();
        return false;
    });
    return out;
}

QStringList SipMessage::headers(const QString &name) const {
    QStringList out;
    forEachNamed(name, [&](const Field &f) {
        out.append(f.value.toString());
        return true;
    });
    return out;
}

bool SipMessage::hasHeader(const QString &name) const {
    bool found = false;
    forEachNamed(name, [&](const Field &) {
        found = true;
        return false;
    });
    return found;
}

QList<SipHeader> SipMessage::allHeaders() const {
    QList<SipHeader> out;
    out.reserve(m_fields.size());
    for (const Field &f : m_fields)
        out.append({f.nameView().toString(), f.value.toString()});
    return out;
}

void SipMessage::addHeader(const QString &name, const QString &value) {
    m_fields.append(field(name, value));
}

void SipMessage::prependHeader(const QString &name, const QString &value) {
    m_fields.prepend(field(name, value));
}

// The first match keeps its place and takes the new value, the others go: Route, Via, Route
// becomes Route, Via. Without a match the header is added at the end.
void SipMessage::setHeader(const QString &name, const QString &value) {
    const HeaderId id = text::headerId(name);
    const QStringView canonical = id == HeaderId::Unknown ? QStringView(name) : text::headerName(id);
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (sameName(m_fields[i], id, canonical)) {
            m_fields[i].value = Text(clean(value));
            // Runs backwards so that removeAt() shifts only entries already looked at.
            for (qsizetype j = m_fields.size() - 1; j > i; --j)
                if (sameName(m_fields[j], id, canonical))
                    m_fields.removeAt(j);
            return;
        }
    addHeader(name, value);
}

void SipMessage::removeHeader(const QString &name) {
    const HeaderId id = text::headerId(name);
    const QStringView canonical = id == HeaderId::Unknown ? QStringView(name) : text::headerName(id);
    m_fields.removeIf([&](const Field &f) { return sameName(f, id, canonical); });
}

// The old Content-Type goes even when the new body is empty, and contentType is then ignored. The
// length needs no update here, since serialize() counts it.
void SipMessage::setBody(const QByteArray &body, const QString &contentType) {
    m_body = body;
    removeHeader(QStringLiteral("Content-Type"));
    if (!body.isEmpty())
        addHeader(QStringLiteral("Content-Type"), contentType);
}

std::optional<CSeq> SipMessage::cseq() const {
    quint32 number = 0;
    QStringView method;
    std::optional<CSeq> out;
    forEachNamed(QStringLiteral("CSeq"), [&](const Field &f) {
        if (splitCSeq(f.value.view(), &number, &method))
            out = CSeq{number, method.toString()};
        return false;
    });
    return out;
}

std::optional<NameAddr> SipMessage::from() const {
    QString e;
    return NameAddr::parse(header(QStringLiteral("From")), &e);
}

std::optional<NameAddr> SipMessage::to() const {
    QString e;
    return NameAddr::parse(header(QStringLiteral("To")), &e);
}

// Joins the lists of all Via lines in message order: "a, b" and then "c" give a, b, c. A line that
// does not parse is left out as a whole.
QList<Via> SipMessage::vias() const {
    QList<Via> out;
    QString e;
    forEachNamed(QStringLiteral("Via"), [&](const Field &f) {
        if (const auto list = Via::parseList(f.value.view(), &e))
            out += *list;
        return true;
    });
    return out;
}

QList<NameAddr> SipMessage::nameAddrs(const QString &name) const {
    QList<NameAddr> out;
    QString e;
    forEachNamed(name, [&](const Field &f) {
        if (const auto list = NameAddr::parseList(f.value.view(), &e))
            out += *list;
        return true;
    });
    return out;
}

// Counts by id, so compact forms count too. Via may repeat; From, To, Call-ID and CSeq must each
// occur exactly once. The first name that fails, in the order below, is returned.
QString SipMessage::missingHeader() const {
    for (const HeaderId id :
         {HeaderId::Via, HeaderId::From, HeaderId::To, HeaderId::CallId, HeaderId::CSeq}) {
        int count = 0;
        for (const Field &f : m_fields)
            count += f.id == id;
        if (count == 0 || (!isMultiValued(id) && count > 1))
            return text::headerName(id);
    }
    return {};
}

// A stored Content-Length is skipped and a new one, counted from m_body, is written last. The
// empty line that ends the headers comes with it, so nothing but the body may follow.
QByteArray SipMessage::serialize() const {
    QByteArray out;
    out.reserve(512 + m_body.size());
    if (isRequest())
        out += m_method.view().toUtf8() + ' ' + m_uri.view().toUtf8() + " SIP/2.0\r\n";
    else
        out += "SIP/2.0 " + QByteArray::number(m_code) + ' ' + m_reason.view().toUtf8() + "\r\n";
    for (const Field &f : m_fields) {
        if (f.id == HeaderId::ContentLength)
            continue;
        out += f.nameView().toUtf8() + ": " + f.value.view().toUtf8() + "\r\n";
    }
    out += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n";
    out += m_body;
    return out;
}

} // namespace marvik::sip
