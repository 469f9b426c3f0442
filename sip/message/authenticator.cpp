/*
 * Keeps the digest state between a challenge and the requests that answer it. onChallenge picks a
 * challenge and decides whether another try is allowed; authorize then signs each request with the
 * stored challenge, cnonce and next count.
 */
#include "sip/message/authenticator.h"

#include "sip/message/sip_message.h"

#include <QRandomGenerator>

namespace marvik::sip {

bool Authenticator::onChallenge(const SipMessage &response, QString *error) {
    const bool proxy = response.statusCode() == 407;
    const auto challenge = DigestChallenge::choose(
        response.headers(proxy ? QStringLiteral("Proxy-Authenticate") : QStringLiteral("WWW-Authenticate")),
        error);
    if (challenge && m_answered) {
        if (challenge->stale && !m_staleRetried) {
            m_staleRetried = true;
        } else {
            *error = challenge->stale ? QStringLiteral("nonce stale again")
                                      : QStringLiteral("credentials refused");
            // Without a challenge, authorize leaves requests unchanged.
            m_challenge.reset();
            return false;
        }
    }
    if (!challenge) {
        m_challenge.reset();
        return false;
    }
    // The same nonce and realm keep the cnonce and let the count run on; a new pair starts over,
    // so its first request carries nc=00000001.
    if (!m_challenge || m_challenge->nonce != challenge->nonce || m_challenge->realm != challenge->realm) {
        m_nc = 0;
        m_cnonce = QString::number(QRandomGenerator::system()->generate64(), 16);
    }
    m_challenge = challenge;
    m_header = proxy ? QStringLiteral("Proxy-Authorization") : QStringLiteral("Authorization");
    m_answered = true;
    return true;
}

void Authenticator::authorize(SipMessage &request) {
    if (!m_challenge)
        return;
    // Every call uses up one count, even for a request signed before.
    request.setHeader(m_header, digestAuthorization(*m_challenge, m_credentials, request.method(),
                                                    request.requestUri(), m_cnonce, ++m_nc));
}

} // namespace marvik::sip
