#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace marvik::sip {

// Everything the user agent is started with.
struct UserAgentSettings {
    QUrl webSocketUrl;    // wss://host:port/path of the SIP server
    QString hostHeader;   // the handshake's one Host value; empty: taken from the URL
    QString originHeader; // the handshake's one Origin value; empty: none sent
    QString webSocketUserAgent = QStringLiteral("marvik");
    QString sipUri;            // "sip:1234@domain" or "1234@domain"
    QString authorizationUser; // empty: the user part of sipUri
    QString password;
    QString displayName;
    QString userAgent = QStringLiteral("marvik SIP Client v1.0.1");
    QStringList iceServers;            // "stun:host:19302", handed to the media side
    int iceGatherTimeoutMs = 3000;     // non-trickle: how long the SDP may wait for candidates
    int iceGatherAfterHostMs = 500;    // ... and how long after the first host candidate
    QStringList iceLocalAddresses;     // host candidates only from these; empty means every interface
    int mediaTimeoutMs = 30000;        // no audio nor RTCP from a sending peer this long ends the call
    QList<QSslCertificate> trustedCas; // empty: the system's CAs

    int registerExpires = 600;
    int sessionExpires = 120; // session timer offered and accepted (RFC 4028)
    int minSessionExpires = 90;
    int t1Ms = 500; // RFC 3261 T1; transaction timeouts are 64·T1
    int reconnectMinMs = 1000;
    int reconnectMaxMs = 30000;
    bool trace = false;                  // log every SIP message (credentials redacted)
    bool allowInsecureWebSocket = false; // ws:// — tests only
};

} // namespace marvik::sip
