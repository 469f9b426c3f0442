#pragma once

#include "sip/message/sip_text.h"

#include <QString>

#include <optional>

namespace marvik::sip {

// A SIP or SIPS URI (RFC 3261 §19.1); other schemes are kept opaque.
class SipUri {
public:
    static std::optional<SipUri> parse(QStringView text, QString *error);
    // The syntax check of parse() alone, building nothing; hasHeaders may be null.
    static bool check(QStringView text, bool *hasHeaders, QString *error);
    // sip:user@host[:port] with the user part escaped by text::userPart.
    static std::optional<SipUri> make(const QString &user, const QString &host, int port, QString *error);

    bool isSip() const { return m_scheme == u"sip" || m_scheme == u"sips"; }
    QString scheme() const { return m_scheme; }
    QString user() const { return text::percentDecode(m_user); } // decoded
    QString rawUser() const { return m_user; }
    QString host() const { return m_host; }
    int port() const { return m_port; } // 0 when absent
    bool hasHeaders() const { return !m_headers.isEmpty(); }
    Params &params() { return m_params; }
    const Params &params() const { return m_params; }
    void setHost(const QString &host) { m_host = host; }
    void setPort(int port) { m_port = port; }

    QString toString() const;

private:
    static bool read(QStringView text, SipUri *out, bool *hasHeaders, QString *error);

    QString m_scheme;
    QString m_user; // escaped, with ":password" when present
    QString m_host;
    int m_port = 0;
    Params m_params;
    QString m_headers; // without '?'
    QString m_opaque;  // everything after "scheme:" for other schemes
};

} // namespace marvik::sip
