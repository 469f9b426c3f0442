#include "sip/message/sip_message.h"

#include <QRegularExpression>

namespace marvik::sip {

namespace {

QString clean(const QString &v) {
    QString out = v;
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

bool checkUnsigned(const QString &v, quint64 max, quint64 *out) {
    if (v.isEmpty() || v.size() > 20)
        return false;
    for (QChar c : v)
        if (!c.isDigit() || c.unicode() > 0x7f)
            return false;
    bool ok = false;
    const quint64 n = v.toULongLong(&ok);
    if (!ok || n > max)
        return false;
    if (out)
        *out = n;
    return true;
}

std::optional<CSeq> parseCSeq(const QString &value) {
    const QStringView v = text::trimmed(value);
    int i = 0;
    while (i < v.size() && !text::isWsp(v[i]))
        ++i;
    quint64 n = 0;
    if (!checkUnsigned(v.left(i).toString(), 0x7fffffffu, &n))
        return std::nullopt;
    const QStringView method = text::trimmed(v.mid(i));
    if (!text::isToken(method) || i == v.size())
        return std::nullopt;
    return CSeq{quint32(n), method.toString()};
}

bool isMultiValued(const QString &name) {
    static const QStringList names = {QStringLiteral("Via"), QStringLiteral("Contact"),
                                      QStringLiteral("Route"), QStringLiteral("Record-Route")};
    return names.contains(name);
}

// Checks the headers whose syntax we rely on.
bool checkHeader(const SipHeader &h, QString *error) {
    const QString &n = h.name;
    QString why;
    if (n == u"Via") {
        if (!Via::parseList(h.value, &why)) {
            *error = QStringLiteral("bad Via: ") + why;
            return false;
        }
    } else if (n == u"From" || n == u"To") {
        if (!NameAddr::parse(h.value, &why)) {
            *error = QStringLiteral("bad %1: %2").arg(n, why);
            return false;
        }
    } else if (n == u"Contact") {
        if (text::trimmed(h.value) != u"*" && !NameAddr::parseList(h.value, &why)) {
            *error = QStringLiteral("bad Contact: ") + why;
            return false;
        }
    } else if (n == u"Route" || n == u"Record-Route") {
        if (!NameAddr::parseList(h.value, &why)) {
            *error = QStringLiteral("bad %1: %2").arg(n, why);
            return false;
        }
    } else if (n == u"CSeq") {
        if (!parseCSeq(h.value)) {
            *error = QStringLiteral("bad CSeq");
            return false;
        }
    } else if (n == u"Max-Forwards") {
        if (!checkUnsigned(h.value, 255, nullptr)) {
            *error = QStringLiteral("bad Max-Forwards");
            return false;
        }
    } else if (n == u"Expires" || n == u"Min-Expires") {
        if (!checkUnsigned(h.value, 0xffffffffu, nullptr)) {
            *error = QStringLiteral("bad ") + n;
            return false;
        }
    } else if (n == u"Date") {
        if (!h.value.endsWith(QStringLiteral(" GMT"))) {
            *error = QStringLiteral("Date not in GMT");
            return false;
        }
    } else if (n == u"Call-ID") {
        if (h.value.isEmpty() || h.value.contains(u' ') || h.value.contains(u'\t')) {
            *error = QStringLiteral("bad Call-ID");
            return false;
        }
    }
    return true;
}

} // namespace

SipMessage SipMessage::request(const QString &method, const QString &requestUri) {
    SipMessage m;
    m.m_method = method;
    m.m_uri = requestUri;
    return m;
}

SipMessage SipMessage::response(int code, const QString &reason) {
    SipMessage m;
    m.m_code = code;
    m.m_reason = reason;
    return m;
}

std::optional<SipMessage> SipMessage::parse(const QByteArray &data, QString *error) {
    QString dummy;
    if (!error)
        error = &dummy;
    const int headEnd = int(data.indexOf("\r\n\r\n"));
    if (headEnd < 0) {
        *error = QStringLiteral("no empty line after the headers");
        return std::nullopt;
    }
    const QByteArray head = data.left(headEnd);
    QByteArray body = data.mid(headEnd + 4);
    const QString headText = QString::fromUtf8(head);
    if (headText.contains(QChar::ReplacementCharacter)) {
        *error = QStringLiteral("headers are not UTF-8");
        return std::nullopt;
    }
    const QStringList lines = headText.split(QStringLiteral("\r\n"));
    SipMessage m;
    const QString &start = lines.first();
    if (start.contains(u'\n') || start.contains(u'\r')) {
        *error = QStringLiteral("bare line break in the start line");
        return std::nullopt;
    }
    if (start.startsWith(QStringLiteral("SIP/"))) {
        static const QRegularExpression re(QStringLiteral("^SIP/2\\.0 ([1-6][0-9][0-9])(?: (.*))?$"));
        const auto match = re.match(start);
        if (!match.hasMatch()) {
            *error = start.startsWith(QStringLiteral("SIP/2.0 ")) ? QStringLiteral("bad status code")
                                                                  : QStringLiteral("unsupported SIP version");
            return std::nullopt;
        }
        m.m_code = match.captured(1).toInt();
        m.m_reason = match.captured(2);
    } else {
        const QStringList parts = start.split(u' ');
        if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty() || parts[2].isEmpty()) {
            *error = QStringLiteral("request line is not 'method SP uri SP version'");
            return std::nullopt;
        }
        if (!text::isToken(parts[0])) {
            *error = QStringLiteral("bad method");
            return std::nullopt;
        }
        if (parts[2] != u"SIP/2.0") {
            *error = QStringLiteral("unsupported SIP version");
            return std::nullopt;
        }
        QString why;
        const auto uri = SipUri::parse(parts[1], &why);
        if (!uri) {
            *error = QStringLiteral("bad Request-URI: ") + why;
            return std::nullopt;
        }
        if (uri->hasHeaders()) {
            *error = QStringLiteral("Request-URI with headers");
            return std::nullopt;
        }
        m.m_method = parts[0];
        m.m_uri = parts[1];
    }
    for (int li = 1; li < lines.size(); ++li) {
        QString line = lines[li];
        if (line.isEmpty() || text::isWsp(line[0])) {
            *error = QStringLiteral("continuation line without a header");
            return std::nullopt;
        }
        while (li + 1 < lines.size() && !lines[li + 1].isEmpty() && text::isWsp(lines[li + 1][0]))
            line += u' ' + text::trimmed(lines[++li]).toString();
        if (line.contains(u'\n') || line.contains(u'\r')) {
            *error = QStringLiteral("bare line break in a header");
            return std::nullopt;
        }
        const int colon = int(line.indexOf(u':'));
        const QStringView name = colon < 0 ? QStringView() : text::trimmed(QStringView(line).left(colon));
        if (!text::isToken(name)) {
            *error = QStringLiteral("bad header line");
            return std::nullopt;
        }
        SipHeader h{text::canonicalHeaderName(name),
                    text::trimmed(QStringView(line).mid(colon + 1)).toString()};
        if (!checkHeader(h, error))
            return std::nullopt;
        m.m_headers.append(h);
    }
    const QStringList lengths = m.headers(QStringLiteral("Content-Length"));
    if (lengths.size() > 1) {
        *error = QStringLiteral("more than one Content-Length");
        return std::nullopt;
    }
    if (!lengths.isEmpty()) {
        quint64 n = 0;
        if (!checkUnsigned(lengths.first(), 0x7fffffffu, &n)) {
            *error = QStringLiteral("bad Content-Length");
            return std::nullopt;
        }
        if (n > quint64(body.size())) {
            *error = QStringLiteral("Content-Length %1 exceeds the body of %2 bytes").arg(n).arg(body.size());
            return std::nullopt;
        }
        body.truncate(int(n)); // bytes after the stated body are not part of this message
    }
    m.m_body = body;
    if (m.isRequest()) {
        const auto cs = m.cseq();
        if (cs && cs->method != m.m_method) {
            *error = QStringLiteral("CSeq method differs from the request method");
            return std::nullopt;
        }
    }
    return m;
}

QString SipMessage::header(const QString &name) const {
    const QString c = text::canonicalHeaderName(name);
    for (const SipHeader &h : m_headers)
        if (h.name.compare(c, Qt::CaseInsensitive) == 0)
            return h.value;
    return {};
}

QStringList SipMessage::headers(const QString &name) const {
    const QString c = text::canonicalHeaderName(name);
    QStringList out;
    for (const SipHeader &h : m_headers)
        if (h.name.compare(c, Qt::CaseInsensitive) == 0)
            out.append(h.value);
    return out;
}

bool SipMessage::hasHeader(const QString &name) const {
    return !headers(name).isEmpty();
}

void SipMessage::addHeader(const QString &name, const QString &value) {
    m_headers.append({text::canonicalHeaderName(name), clean(value)});
}

void SipMessage::prependHeader(const QString &name, const QString &value) {
    m_headers.prepend({text::canonicalHeaderName(name), clean(value)});
}

void SipMessage::setHeader(const QString &name, const QString &value) {
    const QString c = text::canonicalHeaderName(name);
    for (int i = 0; i < m_headers.size(); ++i)
        if (m_headers[i].name.compare(c, Qt::CaseInsensitive) == 0) {
            m_headers[i].value = clean(value);
            for (int j = int(m_headers.size()) - 1; j > i; --j)
                if (m_headers[j].name.compare(c, Qt::CaseInsensitive) == 0)
                    m_headers.removeAt(j);
            return;
        }
    addHeader(c, value);
}

void SipMessage::removeHeader(const QString &name) {
    const QString c = text::canonicalHeaderName(name);
    m_headers.removeIf([&](const SipHeader &h) { return h.name.compare(c, Qt::CaseInsensitive) == 0; });
}

void SipMessage::setBody(const QByteArray &body, const QString &contentType) {
    m_body = body;
    removeHeader(QStringLiteral("Content-Type"));
    if (!body.isEmpty())
        addHeader(QStringLiteral("Content-Type"), contentType);
}

std::optional<CSeq> SipMessage::cseq() const {
    return parseCSeq(header(QStringLiteral("CSeq")));
}

std::optional<NameAddr> SipMessage::from() const {
    QString e;
    return NameAddr::parse(header(QStringLiteral("From")), &e);
}

std::optional<NameAddr> SipMessage::to() const {
    QString e;
    return NameAddr::parse(header(QStringLiteral("To")), &e);
}

QList<Via> SipMessage::vias() const {
    QList<Via> out;
    QString e;
    for (const QString &v : headers(QStringLiteral("Via")))
        if (const auto list = Via::parseList(v, &e))
            out += *list;
    return out;
}

QList<NameAddr> SipMessage::nameAddrs(const QString &name) const {
    QList<NameAddr> out;
    QString e;
    for (const QString &v : headers(name))
        if (const auto list = NameAddr::parseList(v, &e))
            out += *list;
    return out;
}

QString SipMessage::missingHeader() const {
    for (const char *n : {"Via", "From", "To", "Call-ID", "CSeq"}) {
        const QStringList values = headers(QString::fromLatin1(n));
        if (values.isEmpty())
            return QString::fromLatin1(n);
        if (!isMultiValued(QString::fromLatin1(n)) && values.size() > 1)
            return QString::fromLatin1(n);
    }
    return {};
}

QByteArray SipMessage::serialize() const {
    QByteArray out;
    out.reserve(512 + m_body.size());
    if (isRequest())
        out += m_method.toUtf8() + ' ' + m_uri.toUtf8() + " SIP/2.0\r\n";
    else
        out += "SIP/2.0 " + QByteArray::number(m_code) + ' ' + m_reason.toUtf8() + "\r\n";
    for (const SipHeader &h : m_headers) {
        if (h.name == u"Content-Length")
            continue;
        out += h.name.toUtf8() + ": " + h.value.toUtf8() + "\r\n";
    }
    out += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n";
    out += m_body;
    return out;
}

} // namespace marvik::sip
