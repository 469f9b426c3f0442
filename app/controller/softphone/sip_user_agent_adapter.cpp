/*
 * Connects the engine's softphone interface to the SIP library and the media engine. Settings and
 * commands go down to one UserAgent, and its registration, message and call signals come back
 * translated into the engine's own types. Each library call gets one SipCall wrapper at its first
 * event, and commands reach the library call through it. The agent makes its media sessions
 * through ConfiguredMediaEngine, which puts in the resolved STUN servers and watches the sessions.
 * Failed registrations go to the backoff, which tries again while the agent is started.
 */
#include "controller/softphone/sip_user_agent_adapter.h"

#include "controller/softphone/registration_backoff.h"

#include "media/gst_media_engine.h"
#include "media/gst_media_session.h"
#include "sip/session/call.h"
#include "sip/session/call_event.h"
#include "sip/user_agent.h"
#include "util/app_settings.h"
#include "util/logger.h"
#include "util/service_tls.h"

namespace {

// Keeps hold of every call's session so the received audio can be counted, and hands each one
// its STUN servers by address.
class ConfiguredMediaEngine : public marvik::media::MediaEngine {
public:
    // Neither pointer is owned: the adapter holds both and must keep them alive as long as this
    // object.
    ConfiguredMediaEngine(marvik::media::MediaEngine *inner, const StunHostResolver *stunHosts)
        : m_inner(inner), m_stunHosts(stunHosts) {}

    void prepare() override { m_inner->prepare(); }
    bool canAnswer(const QString &offer) const override { return m_inner->canAnswer(offer); }
    void openMicrophone(QObject *context, MicrophoneResult done) override {
        m_inner->openMicrophone(context, std::move(done));
    }
    std::unique_ptr<marvik::media::MediaSession>
    createSession(marvik::media::MediaStreamPtr microphone,
                  const marvik::media::MediaConfig &config) override {
        // A copy, since the given config is const; only its ICE servers are replaced.
        marvik::media::MediaConfig resolved = config;
        resolved.iceServers = m_stunHosts->resolve(config.iceServers);
        std::unique_ptr<marvik::media::MediaSession> session =
            m_inner->createSession(std::move(microphone), resolved);
        // The session belongs to the caller and the list only watches it. Entries of destroyed
        // sessions have turned null and go here, so the list does not grow with every call.
        m_sessions.removeAll(nullptr);
        if (session)
            m_sessions.append(session.get());
        return session;
    }

    // Sums over the sessions still alive, so the total can fall when one is destroyed. A session
    // that is gone or is no GstMediaSession adds nothing.
    qint64 receivedBuffers() const {
        qint64 total = 0;
        for (const QPointer<marvik::media::MediaSession> &session : m_sessions) {
            if (const auto *gst = qobject_cast<const marvik::media::GstMediaSession *>(session.data()))
                total += gst->receivedBuffers();
        }
        return total;
    }

private:
    marvik::media::MediaEngine *m_inner;
    const StunHostResolver *m_stunHosts;
    QList<QPointer<marvik::media::MediaSession>> m_sessions;
};

// One call of our SIP library as the engine sees it.
class SipCall : public SoftphoneCall {
public:
    SipCall(marvik::sip::Call *call, QObject *parent) : SoftphoneCall(parent), call(call) {}
    QString remoteUser() const override { return call ? call->remoteUser() : QString(); }
    SoftphoneControl control() const override {
        if (!call)
            return SoftphoneControl::None;
        switch (call->control()) {
        case marvik::sip::Call::Control::Logout:
            return SoftphoneControl::Logout;
        case marvik::sip::Call::Control::SoftphoneNoRing:
            return SoftphoneControl::SoftphoneNoRing;
        case marvik::sip::Call::Control::None:
            break;
        }
        return SoftphoneControl::None;
    }
    // Turns null when the library destroys its call; the wrapper then reports an empty user and no
    // control.
    QPointer<marvik::sip::Call> call;
};

// Null for a null call, for a wrapper of another class and for one whose library call is gone. The
// commands of the adapter test for this and then do nothing, so the engine may send them late.
marvik::sip::Call *sipCallOf(SoftphoneCall *call) {
    auto *wrapped = dynamic_cast<SipCall *>(call);
    return wrapped ? wrapped->call.data() : nullptr;
}

SoftphoneCallEventKind kindOf(marvik::sip::CallEvent::Kind kind) {
    using K = marvik::sip::CallEvent::Kind;
    // There is no default label, so a compiler that checks switches over enums can point out a
    // kind that is not mapped; at run time such a kind becomes None.
    switch (kind) {
    case K::Initiated:
        return SoftphoneCallEventKind::Initiated;
    case K::Connecting:
        return SoftphoneCallEventKind::Connecting;
    case K::Progress:
        return SoftphoneCallEventKind::Progress;
    case K::Accepted:
        return SoftphoneCallEventKind::Accepted;
    case K::Confirmed:
        return SoftphoneCallEventKind::Confirmed;
    case K::Ended:
        return SoftphoneCallEventKind::Ended;
    case K::Failed:
        return SoftphoneCallEventKind::Failed;
    case K::Stream:
        return SoftphoneCallEventKind::Stream;
    case K::Muted:
        return SoftphoneCallEventKind::Muted;
    case K::Unmuted:
        return SoftphoneCallEventKind::Unmuted;
    }
    return SoftphoneCallEventKind::None;
}

SoftphoneOriginator originatorOf(marvik::sip::CallEvent::Originator originator) {
    using O = marvik::sip::CallEvent::Originator;
    switch (originator) {
    case O::Local:
        return SoftphoneOriginator::Local;
    case O::Remote:
        return SoftphoneOriginator::Remote;
    case O::System:
        break;
    }
    return SoftphoneOriginator::System;
}

} // namespace

// m_sessions is built from m_media and m_stunHosts, and m_agent from m_sessions. Members are
// initialised in the order of their declaration, not of this list, so the class must declare them
// in that order.
SipUserAgentAdapter::SipUserAgentAdapter(std::shared_ptr<marvik::media::MediaEngine> media, QObject *parent,
                                         StunHostResolver::Lookup stunLookup)
    : SoftphoneUserAgent(parent), m_stunHosts(new StunHostResolver(std::move(stunLookup), this)),
      m_media(std::move(media)),
      m_sessions(std::make_unique<ConfiguredMediaEngine>(m_media.get(), m_stunHosts)),
      m_agent(std::make_unique<marvik::sip::UserAgent>(m_sessions.get())),
      m_backoff(new RegistrationBackoff(
          [this] {
              // The teacher stays reachable once the server side is mended, without a restart.
              if (!m_agent->isStarted())
                  return;
              // With a live connection only the registration is repeated; otherwise the agent
              // starts again with the settings it already has, passed as a copy so that the
              // argument does not depend on what the agent holds while it starts.
              if (m_agent->isConnected())
                  m_agent->registerAccount();
              else
                  m_agent->start(marvik::sip::UserAgentSettings(m_agent->settings()));
          },
          this)) {
    using marvik::sip::UserAgent;
    connect(m_agent.get(), &UserAgent::registered, this, [this] {
        m_backoff->registered();
        notifyRegistration(SoftphoneRegistrationState::Registered);
    });
    connect(m_agent.get(), &UserAgent::unregistered, this,
            [this] { notifyRegistration(SoftphoneRegistrationState::Unregistered); });
    connect(m_agent.get(), &UserAgent::registrationFailed, this, [this] {
        // The wait is scheduled before the listeners hear of the failure, so a listener that
        // reacts with stop() or unregister() cancels it. An agent that is not started schedules
        // none.
        if (m_agent->isStarted())
            m_backoff->failed();
        notifyRegistration(SoftphoneRegistrationState::RegistrationFailed);
    });
    connect(m_agent.get(), &UserAgent::newMessage, this, [this](const marvik::sip::IncomingMessage &message) {
        notifyNewMessage({message.fromUser, QString::fromUtf8(message.body)});
    });
    connect(
        m_agent.get(), &UserAgent::callEvent, this,
        [this](marvik::sip::Call *call, const marvik::sip::CallEvent &event) { onCallEvent(call, event); });
    connect(m_agent.get(), &UserAgent::traced, this, [](const QString &direction, const QByteArray &message) {
        consoleLine(QStringLiteral("SIP ") + direction + QLatin1Char('\n') + QString::fromUtf8(message));
    });
}

SipUserAgentAdapter::~SipUserAgentAdapter() {
    // The agent is a member and is destroyed after this body; without the disconnect, signals it
    // sends while going down would reach an adapter already partly destroyed.
    m_agent->disconnect(this);
}

std::shared_ptr<marvik::media::MediaEngine> SipUserAgentAdapter::standardMedia() {
    marvik::media::GstMediaEngine::Options options;
    // Read once, when the engine is made: a later change of mediaTestSource needs a new engine.
    options.devices = AppSettings::current().mediaTestSource
                          ? marvik::media::GstMediaEngine::Devices::TestTone
                          : marvik::media::GstMediaEngine::Devices::System;
    return std::make_shared<marvik::media::GstMediaEngine>(options);
}

void SipUserAgentAdapter::start(const SoftphoneAgentSettings &settings) {
    marvik::sip::UserAgentSettings sip;
    sip.webSocketUrl = QUrl(settings.webSocketUrl);
    // Of the extra headers only Host and Origin are passed on.
    sip.hostHeader = settings.extraHeaders.value(QStringLiteral("Host"));
    sip.originHeader = settings.extraHeaders.value(QStringLiteral("Origin"));
    sip.webSocketUserAgent = settings.webSocketUserAgent;
    sip.sipUri = settings.uri;
    sip.authorizationUser = settings.authorizationUser;
    sip.password = settings.password;
    sip.displayName = settings.displayName;
    sip.userAgent = settings.userAgent;
    // Each call takes the servers by address; their names are looked up now, not on the call.
    sip.iceServers = settings.iceServers;
    // The resolver gets the same list that goes to the agent, because the agent hands that list
    // back by name when a session is made and ConfiguredMediaEngine then resolves it.
    m_stunHosts->setServers(settings.iceServers);
    sip.iceGatherTimeoutMs = AppSettings::current().iceGatherTimeoutMs;
    sip.iceGatherAfterHostMs = AppSettings::current().iceGatherAfterHostMs;
    sip.iceLocalAddresses = AppSettings::current().iceLocalAddresses;
    sip.trustedCas = serviceTls().caCertificates();
    sip.trace = AppSettings::current().sipTrace;
    // A refused start is only logged here; the caller gets no result.
    if (!m_agent->start(sip))
        consoleLine(QStringLiteral("softphone :: the SIP agent cannot start with this account"));
}

void SipUserAgentAdapter::stop() {
    // Cancels a waiting retry and puts the delay back to 30 s, so the next start() begins with the
    // short wait.
    m_backoff->reset();
    m_agent->stop();
}

void SipUserAgentAdapter::unregister() {
    // Needed because the agent may still be started after unregistering: a wait left running would
    // register the account again.
    m_backoff->reset();
    m_agent->unregisterAccount();
}

bool SipUserAgentAdapter::isConnected() const {
    return m_agent->isConnected();
}

bool SipUserAgentAdapter::call(const QString &target, marvik::media::MediaStreamPtr stream) {
    return m_agent->call(target, std::move(stream));
}

void SipUserAgentAdapter::onCallEvent(marvik::sip::Call *call, const marvik::sip::CallEvent &event) {
    // Later events of a call find the wrapper made at its first, so the engine can tell calls
    // apart by comparing pointers.
    SoftphoneCall *wrapped = m_calls.value(call);
    if (!wrapped) {
        wrapped = new SipCall(call, this);
        m_calls.insert(call, wrapped);
        // The library keeps its call until the turn after the last event; the wrapper goes with it.
        connect(call, &QObject::destroyed, wrapped, [this, call, wrapped] {
            // The pointer is only a key here, as the call is already being destroyed and must not
            // be used. Without the removal a new call at the same address would be given the old
            // wrapper.
            m_calls.remove(call);
            // Deleted later, since the wrapper is the context of the connection now running.
            wrapped->deleteLater();
        });
    }
    notifyCallState(wrapped, {kindOf(event.kind), originatorOf(event.originator), event.stream});
}

void SipUserAgentAdapter::answer(SoftphoneCall *call, marvik::media::MediaStreamPtr stream) {
    if (marvik::sip::Call *sip = sipCallOf(call))
        sip->answer(std::move(stream));
}

void SipUserAgentAdapter::prepareAnswer(SoftphoneCall *call) {
    if (marvik::sip::Call *sip = sipCallOf(call))
        sip->prepareAnswer();
}

// The code is passed on as given, empty included; SetAsideCalls sends its 486 through here.
void SipUserAgentAdapter::hangup(SoftphoneCall *call, std::optional<int> statusCode) {
    if (marvik::sip::Call *sip = sipCallOf(call))
        sip->hangup(statusCode);
}

void SipUserAgentAdapter::mute(SoftphoneCall *call) {
    if (marvik::sip::Call *sip = sipCallOf(call))
        sip->mute();
}

void SipUserAgentAdapter::unmute(SoftphoneCall *call) {
    if (marvik::sip::Call *sip = sipCallOf(call))
        sip->unmute();
}

qint64 SipUserAgentAdapter::receivedAudioBuffers() const {
    // The cast holds because the constructor puts a ConfiguredMediaEngine into m_sessions; an
    // engine of another class there would make it undefined behaviour.
    return static_cast<const ConfiguredMediaEngine *>(m_sessions.get())->receivedBuffers();
}

void SipUserAgentAdapter::openMicrophone(QObject *context, MicrophoneResult done) {
    // Goes straight to m_media: opening a microphone makes no session, so there are no servers to
    // resolve and nothing to count.
    m_media->openMicrophone(context, std::move(done));
}

void SipUserAgentAdapter::prepareMedia() {
    m_media->prepare();
}
