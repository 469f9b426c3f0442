#pragma once

#include "sip/message/digest.h"

#include <QString>

#include <optional>

namespace marvik::sip {

class SipMessage;

// Answers 401/407 challenges for one sequence of requests (a registration, a call):
// a challenge is answered once; another one right after our answer fails, but for one new
// try when the server says our nonce was stale. Later requests reuse the nonce with the
// nonce count going up (RFC 7616 §3.4.2) until the server challenges again.
class Authenticator {
public:
    explicit Authenticator(DigestCredentials credentials = {}) : m_credentials(std::move(credentials)) {}

    // A 401/407 arrived: true when the request should be sent again, authorised; false with the
    // reason when it must not (a challenge we cannot answer, or our answer was refused), and
    // nothing is authorised until the next challenge.
    bool onChallenge(const SipMessage &response, QString *error);
    // A final response other than a challenge: the next challenge starts afresh.
    void onAccepted() {
        m_answered = false;
        m_staleRetried = false;
    }
    // Adds Authorization / Proxy-Authorization when a challenge is known.
    void authorize(SipMessage &request);

private:
    DigestCredentials m_credentials;
    std::optional<DigestChallenge> m_challenge;
    QString m_header;
    QString m_cnonce;
    bool m_answered = false;
    bool m_staleRetried = false;
    quint32 m_nc = 0; // requests sent with the current nonce
};

} // namespace marvik::sip
