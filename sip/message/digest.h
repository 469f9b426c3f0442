#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace marvik::sip {

// A WWW-Authenticate / Proxy-Authenticate challenge we can answer: Digest with MD5 or MD5-sess
// (RFC 2617), SHA-256 or SHA-256-sess (RFC 7616, RFC 8760), answered with qop=auth, or without
// qop in the RFC 2069 form when none is offered.
struct DigestChallenge {
    enum class Algorithm { Md5, Md5Sess, Sha256, Sha256Sess };

    QString realm;
    QString nonce;
    QString opaque;
    bool hasOpaque = false; // echoed whenever the server sent one, even empty
    Algorithm algorithm = Algorithm::Md5;
    QString qop; // as offered, e.g. "auth, auth-int"; empty when none was offered
    bool stale = false;

    // Nullopt with the reason for a challenge we cannot answer: not Digest, malformed, or asking
    // for an algorithm or a quality of protection we do not do.
    static std::optional<DigestChallenge> parse(const QString &headerValue, QString *error);
    // The topmost challenge we can answer among a response's header values (RFC 8760 §2.4: the
    // server lists them in its order of preference); else the first one's reason.
    static std::optional<DigestChallenge> choose(const QStringList &headerValues, QString *error);

    // "auth" among the offered qop values: the answer carries qop=auth, nc and cnonce.
    bool offersQopAuth() const;
    bool isSession() const { return algorithm == Algorithm::Md5Sess || algorithm == Algorithm::Sha256Sess; }
    QString algorithmName() const;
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
