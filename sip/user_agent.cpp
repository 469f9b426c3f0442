/*
 * Checks account settings and call targets, then leaves the SIP work to a SipStack that exists
 * from start() to stop(). m_stack doubles as the "started" flag, so the other methods test it
 * first. Registration and calls also need an open transport.
 */
#include "sip/user_agent.h"

#include "sip/sip_stack.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSip, "marvik.sip")

namespace marvik::sip {

UserAgent::UserAgent(media::MediaEngine *media, QObject *parent) : QObject(parent), m_media(media) {
    // Lets these types travel as arguments of queued signals.
    qRegisterMetaType<CallEvent>();
    qRegisterMetaType<Call *>();
    qRegisterMetaType<IncomingMessage>();
}

UserAgent::~UserAgent() {
    // Deleted here rather than as a child, which would happen only after this object's members are
    // gone.
    if (m_stack)
        delete m_stack;
}

bool UserAgent::start(const UserAgentSettings &settings) {
    // Comes before the checks, so refused settings still leave a running agent stopped.
    stop();
    QString uriText = settings.sipUri.trimmed();
    if (!uriText.startsWith(QStringLiteral("sip:"), Qt::CaseInsensitive))
        uriText.prepend(QStringLiteral("sip:"));
    QString error;
    const auto aor = SipUri::parse(uriText, &error);
    if (!aor || aor->rawUser().isEmpty() || aor->hasHeaders()) {
        qCWarning(lcSip) << "not starting: bad SIP address" << error;
        return false;
    }
    const QString scheme = settings.webSocketUrl.scheme().toLower();
    if (!(scheme == u"wss" || (scheme == u"ws" && settings.allowInsecureWebSocket))) {
        qCWarning(lcSip) << "not starting: the SIP server must be a wss:// address";
        return false;
    }
    m_settings = settings;
    m_stack = new SipStack(this, m_media, settings, *aor, this);
    m_stack->start();
    return true;
}

void UserAgent::stop() {
    if (!m_stack)
        return;
    SipStack *stack = m_stack;
    // Cleared before shutdown(), so anything called back meanwhile finds isStarted() false.
    m_stack = nullptr;
    stack->shutdown();
}

void UserAgent::registerAccount() {
    if (!m_stack)
        return;
    // The wish is stored even while offline; the request itself is made here only when connected.
    m_stack->setWantsRegistration(true);
    if (m_stack->transport()->isConnected())
        m_stack->registration()->registerNow();
}

void UserAgent::unregisterAccount() {
    if (!m_stack)
        return;
    m_stack->setWantsRegistration(false);
    if (m_stack->transport()->isConnected())
        m_stack->registration()->unregister();
}

bool UserAgent::isStarted() const {
    return m_stack;
}
bool UserAgent::isConnected() const {
    return m_stack && m_stack->transport()->isConnected();
}
bool UserAgent::isRegistered() const {
    return m_stack && m_stack->registration()->isRegistered();
}

bool UserAgent::call(const QString &target, media::MediaStreamPtr microphone) {
    if (!m_stack || !m_media || !m_stack->transport()->isConnected())
        return false;
    const QString t = target.trimmed();
    QString error;
    std::optional<SipUri> uri;
    if (t.startsWith(QStringLiteral("sip:"), Qt::CaseInsensitive) ||
        t.startsWith(QStringLiteral("sips:"), Qt::CaseInsensitive))
        uri = SipUri::parse(t, &error);
    else
        uri = SipUri::make(t, m_stack->aor().host(), 0, &error); // a number or user name at our domain
    if (!uri || !uri->isSip() || uri->hasHeaders()) {
        qCWarning(lcSip) << "not calling: bad target" << error;
        return false;
    }
    m_stack->placeCall(*uri, std::move(microphone));
    return true;
}

} // namespace marvik::sip
