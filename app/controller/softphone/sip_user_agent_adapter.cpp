#include "controller/softphone/sip_user_agent_adapter.h"

#include "media/gst_media_engine.h"
#include "sip/user_agent.h"
#include "util/app_settings.h"
#include "util/logger.h"

#include <QSslCertificate>
#include <QSslConfiguration>

namespace {

// Gives every call's session the ICE limits of the settings file (gathering cap, local addresses).
class ConfiguredMediaEngine : public marvik::media::MediaEngine {
public:
    explicit ConfiguredMediaEngine(marvik::media::MediaEngine *inner) : m_inner(inner) {}

    void openMicrophone(QObject *context, MicrophoneResult done) override {
        m_inner->openMicrophone(context, std::move(done));
    }
    std::unique_ptr<marvik::media::MediaSession>
    createSession(marvik::media::MediaStreamPtr microphone,
                  const marvik::media::MediaConfig &config) override {
        marvik::media::MediaConfig configured = config;
        const AppSettings &settings = AppSettings::current();
        configured.gatherTimeoutMs = settings.iceGatherTimeoutMs;
        configured.localAddresses = settings.iceLocalAddresses;
        return m_inner->createSession(std::move(microphone), configured);
    }

private:
    marvik::media::MediaEngine *m_inner;
};

QList<QSslCertificate> trustedCas() {
    const QString extra = AppSettings::current().extraCaFile;
    if (extra.isEmpty())
        return {};
    QList<QSslCertificate> cas = QSslConfiguration::systemCaCertificates();
    cas << QSslCertificate::fromPath(extra, QSsl::Pem);
    return cas;
}

} // namespace

SipUserAgentAdapter::SipUserAgentAdapter(std::shared_ptr<marvik::media::MediaEngine> media, QObject *parent)
    : SoftphoneUserAgent(parent), m_media(std::move(media)),
      m_sessions(std::make_unique<ConfiguredMediaEngine>(m_media.get())),
      m_agent(std::make_unique<marvik::sip::UserAgent>(m_sessions.get())) {
    using marvik::sip::UserAgent;
    connect(m_agent.get(), &UserAgent::registered, this,
            [this] { notifyRegistration(SoftphoneRegistrationState::Registered); });
    connect(m_agent.get(), &UserAgent::unregistered, this,
            [this] { notifyRegistration(SoftphoneRegistrationState::Unregistered); });
    connect(m_agent.get(), &UserAgent::registrationFailed, this,
            [this] { notifyRegistration(SoftphoneRegistrationState::RegistrationFailed); });
    connect(m_agent.get(), &UserAgent::newMessage, this, [this](const marvik::sip::IncomingMessage &message) {
        notifyNewMessage({message.fromUser, QString::fromUtf8(message.body)});
    });
    connect(m_agent.get(), &UserAgent::traced, this, [](const QString &direction, const QByteArray &message) {
        consoleLine(QStringLiteral("SIP ") + direction + QLatin1Char('\n') + QString::fromUtf8(message));
    });
}

SipUserAgentAdapter::~SipUserAgentAdapter() {
    m_agent->disconnect(this);
}

std::shared_ptr<marvik::media::MediaEngine> SipUserAgentAdapter::standardMedia() {
    marvik::media::GstMediaEngine::Options options;
    options.devices = AppSettings::current().mediaTestSource
                          ? marvik::media::GstMediaEngine::Devices::TestTone
                          : marvik::media::GstMediaEngine::Devices::System;
    return std::make_shared<marvik::media::GstMediaEngine>(options);
}

void SipUserAgentAdapter::start(const SoftphoneAgentSettings &settings) {
    marvik::sip::UserAgentSettings sip;
    sip.webSocketUrl = QUrl(settings.webSocketUrl);
    sip.hostHeader = settings.extraHeaders.value(QStringLiteral("Host"));
    sip.originHeader = settings.extraHeaders.value(QStringLiteral("Origin"));
    sip.webSocketUserAgent = settings.webSocketUserAgent;
    sip.sipUri = settings.uri;
    sip.authorizationUser = settings.authorizationUser;
    sip.password = settings.password;
    sip.displayName = settings.displayName;
    sip.userAgent = settings.userAgent;
    sip.iceServers = settings.iceServers;
    sip.trustedCas = trustedCas();
    sip.trace = AppSettings::current().sipTrace;
    if (!m_agent->start(sip))
        consoleLine(QStringLiteral("softphone :: the SIP agent cannot start with this account"));
}

void SipUserAgentAdapter::stop() {
    m_agent->stop();
}

void SipUserAgentAdapter::unregister() {
    m_agent->unregisterAccount();
}

bool SipUserAgentAdapter::isConnected() const {
    return m_agent->isConnected();
}

bool SipUserAgentAdapter::call(const QString &target, marvik::media::MediaStreamPtr stream) {
    return m_agent->call(target, std::move(stream));
}

void SipUserAgentAdapter::answer(SoftphoneCall *, marvik::media::MediaStreamPtr) {}

void SipUserAgentAdapter::hangup(SoftphoneCall *, std::optional<int>) {}

void SipUserAgentAdapter::mute(SoftphoneCall *) {}

void SipUserAgentAdapter::unmute(SoftphoneCall *) {}

void SipUserAgentAdapter::openMicrophone(QObject *context, MicrophoneResult done) {
    m_media->openMicrophone(context, std::move(done));
}
