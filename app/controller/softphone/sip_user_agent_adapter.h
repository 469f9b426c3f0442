#pragma once

#include "controller/softphone/softphone_user_agent.h"
#include "controller/softphone/stun_host_resolver.h"

class RegistrationBackoff;

#include <QHash>

#include <memory>

namespace marvik::sip {
class Call;
struct CallEvent;
class UserAgent;
} // namespace marvik::sip

// The calling engine's user agent on our SIP library and WebRTC audio.
class SipUserAgentAdapter : public SoftphoneUserAgent {
    Q_OBJECT
public:
    // media is the engine the calls take their audio from (kept, not owned); stunLookup finds the
    // addresses of the STUN host names at each start.
    explicit SipUserAgentAdapter(std::shared_ptr<marvik::media::MediaEngine> media, QObject *parent = nullptr,
                                 StunHostResolver::Lookup stunLookup = StunHostResolver::systemLookup());
    ~SipUserAgentAdapter() override;

    // The audio the settings file asks for: the system devices, or the test tone and counting sink.
    static std::shared_ptr<marvik::media::MediaEngine> standardMedia();

    void start(const SoftphoneAgentSettings &settings) override;
    void stop() override;
    void unregister() override;
    bool isConnected() const override;
    bool call(const QString &target, marvik::media::MediaStreamPtr stream) override;
    void answer(SoftphoneCall *call, marvik::media::MediaStreamPtr stream) override;
    void prepareAnswer(SoftphoneCall *call) override;
    void hangup(SoftphoneCall *call, std::optional<int> statusCode) override;
    void mute(SoftphoneCall *call) override;
    void unmute(SoftphoneCall *call) override;
    void openMicrophone(QObject *context, MicrophoneResult done) override;
    void prepareMedia() override;

    marvik::sip::UserAgent *userAgent() const { return m_agent.get(); }
    // Decoded buffers of the peers' audio in the calls still open (the counting sink of the test tone).
    qint64 receivedAudioBuffers() const;
    // The wait before registering again after a failed registration.
    RegistrationBackoff *registrationBackoff() const { return m_backoff; }

private:
    void onCallEvent(marvik::sip::Call *call, const marvik::sip::CallEvent &event);

    QHash<marvik::sip::Call *, SoftphoneCall *> m_calls;
    StunHostResolver *m_stunHosts;
    std::shared_ptr<marvik::media::MediaEngine> m_media;
    // m_media, keeping hold of each session and handing it its STUN servers by address
    std::unique_ptr<marvik::media::MediaEngine> m_sessions;
    std::unique_ptr<marvik::sip::UserAgent> m_agent;
    RegistrationBackoff *m_backoff;
};
