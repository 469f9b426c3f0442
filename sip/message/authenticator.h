#pragma once

#include "sip/message/digest.h"

#include <QString>

namespace marvik::sip {

class SipMessage;

// Answers 401/407 challenges for one sequence of requests (a registration, a call):
// a challenge is answered once; another one right after our answer fails,
// unless the server says the nonce was stale.
class Authenticator {
public:
    explicit Authenticator(DigestCredentials credentials = {}) : m_credentials(std::move(credentials)) {}

    // A 401/407 arrived: true when the request should be sent again, authorised.
    bool onChallenge(const SipMessage &response, QString *error);
    // A final response other than a challenge: the next challenge starts afresh.
    void onAccepted() {
        m_answered = false;
        m_staleRetries = 0;
    }
    // Adds Authorization / Proxy-Authorization when a challenge is known.
    void authorize(SipMessage &request);

private:
    DigestCredentials m_credentials;
    DigestChallenge m_challenge;
    QString m_header;
    bool m_have = false;
    bool m_answered = false;
    int m_staleRetries = 0;
    quint32 m_nc = 0;
};

} // namespace marvik::sip
