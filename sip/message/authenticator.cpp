#include "sip/message/authenticator.h"

#include "sip/message/sip_message.h"

#include <QRandomGenerator>

namespace marvik::sip {

bool Authenticator::onChallenge(const SipMessage &response, QString *error) {
    const bool proxy = response.statusCode() == 407;
    const auto challenge = DigestChallenge::parse(
        response.header(proxy ? QStringLiteral("Proxy-Authenticate") : QStringLiteral("WWW-Authenticate")),
        error);
    if (!challenge)
        return false;
    if (m_answered && !(challenge->stale && m_staleRetries++ < 2)) {
        m_have = false;
        *error = QStringLiteral("credentials refused");
        return false;
    }
    m_challenge = *challenge;
    m_header = proxy ? QStringLiteral("Proxy-Authorization") : QStringLiteral("Authorization");
    m_have = true;
    m_answered = true;
    m_nc = 0;
    return true;
}

void Authenticator::authorize(SipMessage &request) {
    if (!m_have)
        return;
    const QString cnonce = QString::number(QRandomGenerator::system()->generate64(), 16);
    QString uri = request.requestUri();
    request.setHeader(m_header,
                      digestAuthorization(m_challenge, m_credentials, request.method(), uri, cnonce, ++m_nc));
}

} // namespace marvik::sip
