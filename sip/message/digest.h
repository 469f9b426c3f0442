#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace marvik::sip {

// A WWW-Authenticate / Proxy-Authenticate challenge (RFC 2617 / RFC 7616, MD5 only).
struct DigestChallenge {
    QString realm;
    QString nonce;
    QString opaque;
    QString algorithm; // empty means MD5
    QString qop;       // as offered, e.g. "auth,auth-int"
    bool stale = false;

    static std::optional<DigestChallenge> parse(const QString &headerValue, QString *error);
    bool offersQopAuth() const;
};

struct DigestCredentials {
    QString user;
    QString password;
};

// Builds the Authorization / Proxy-Authorization value for one request.
// cnonce and nc are passed in so tests can use the RFC's vectors.
QString digestAuthorization(const DigestChallenge &challenge, const DigestCredentials &credentials,
                            const QString &method, const QString &uri, const QString &cnonce, quint32 nc);

// The bare response hash (lower-case hex), exposed for test vectors.
QByteArray digestResponse(const DigestChallenge &challenge, const DigestCredentials &credentials,
                          const QString &method, const QString &uri, const QString &cnonce, quint32 nc);

} // namespace marvik::sip
