#pragma once

#include "sip/message/name_addr.h"
#include "sip/message/via.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace marvik::sip {

struct SipHeader {
    QString name; // long form, canonical case for the names we know
    QString value;
};

struct CSeq {
    quint32 number = 0;
    QString method;
};

// One SIP request or response. parse() checks the syntax of the start line and of
// every header we interpret; missing mandatory headers are left to missingHeader()
// so that a request can still be answered with 400. A parsed message keeps its text
// once and points into it; header values become strings only when asked for.
class SipMessage {
public:
    static SipMessage request(const QString &method, const QString &requestUri);
    static SipMessage response(int code, const QString &reason);
    // One message per call (one WebSocket message); never throws, sets error on rejection.
    static std::optional<SipMessage> parse(const QByteArray &data, QString *error);

    bool isRequest() const { return m_code == 0; }
    QString method() const { return m_method.toString(); } // of a request
    QString requestUri() const { return m_uri.toString(); }
    int statusCode() const { return m_code; }
    QString reasonPhrase() const { return m_reason.toString(); }

    QString header(const QString &name) const;      // the first such header, empty when none
    QStringList headers(const QString &name) const; // every line of that name
    bool hasHeader(const QString &name) const;
    QList<SipHeader> allHeaders() const;
    // Values are written as given except CR and LF, which are dropped.
    void addHeader(const QString &name, const QString &value);
    void prependHeader(const QString &name, const QString &value);
    void setHeader(const QString &name, const QString &value); // replaces every line of that name
    void removeHeader(const QString &name);

    QByteArray body() const { return m_body; }
    void setBody(const QByteArray &body, const QString &contentType);

    // Convenience readers; empty / nullopt when the header is absent or bad.
    QString callId() const { return header(QStringLiteral("Call-ID")); }
    std::optional<CSeq> cseq() const;
    std::optional<NameAddr> from() const;
    std::optional<NameAddr> to() const;
    QList<Via> vias() const;
    QList<NameAddr> nameAddrs(const QString &header) const; // Contact, Route, Record-Route
    // The name of a mandatory header that is missing or repeated, empty when all is well.
    QString missingHeader() const;

    QByteArray serialize() const; // with a correct Content-Length

private:
    // Text inside m_head, or held here when set after parsing. Copies stay valid:
    // the string they point into is shared, never changed.
    class Text {
    public:
        Text() = default;
        explicit Text(QStringView inHead) : m_view(inHead) {}
        explicit Text(QString own) : m_own(std::move(own)), m_view(m_own) {}
        QStringView view() const { return m_view; }
        QString toString() const { return m_own.isNull() ? m_view.toString() : m_own; }

    private:
        QString m_own;
        QStringView m_view;
    };
    struct Field {
        text::HeaderId id = text::HeaderId::Unknown;
        Text name; // as written, for names we don't know
        Text value;
        QStringView nameView() const {
            return id == text::HeaderId::Unknown ? name.view() : text::headerName(id);
        }
    };
    static Field field(const QString &name, const QString &value);
    // Whether f's name is name (known as id), as canonical names compare.
    static bool sameName(const Field &f, text::HeaderId id, QStringView name);
    template <typename F> void forEachNamed(const QString &name, F &&f) const;

    QString m_head; // start line and headers of a parsed message
    Text m_method;
    Text m_uri;
    int m_code = 0;
    Text m_reason;
    QList<Field> m_fields;
    QByteArray m_body;
};

} // namespace marvik::sip
