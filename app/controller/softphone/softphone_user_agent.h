#pragma once

#include "controller/softphone/softphone_call.h"
#include "sip/session/media_session.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The SIP user agent as the calling engine drives it: start, stop, unregister, calls and their
// events. SipUserAgentAdapter puts it on our SIP library; tests script it.

enum class SoftphoneRegistrationState { None, Registered, Unregistered, RegistrationFailed };

// An incoming MESSAGE request.
struct SoftphoneNewMessage {
    QString fromUser;
    QString body;
};

// What the agent is started with.
struct SoftphoneAgentSettings {
    QString webSocketUrl;
    QMap<QString, QString> extraHeaders; // the handshake's Origin and Host
    QString webSocketUserAgent;
    QString uri; // number "@" domain
    QString authorizationUser;
    QString password;
    QString displayName;
    QString userAgent;
    QString dtmfMode;
    QStringList iceServers; // "stun:host:19302", in order
};

// Receives the agent's events while it is one of the agent's listeners.
class SoftphoneAgentListener {
public:
    virtual ~SoftphoneAgentListener() = default;
    virtual void callStateChanged(SoftphoneCall *call, const SoftphoneCallState &state) = 0;
    virtual void registrationStateChanged(SoftphoneRegistrationState state) = 0;
    virtual void onNewMessage(const SoftphoneNewMessage &message) = 0;
};

class SoftphoneUserAgent : public QObject {
    Q_OBJECT
public:
    using MicrophoneResult = marvik::media::MediaEngine::MicrophoneResult;

    using QObject::QObject;

    // Connects and registers; a running agent is stopped and started afresh.
    virtual void start(const SoftphoneAgentSettings &settings) = 0;
    virtual void stop() = 0;
    // Ignored by an agent that was never started.
    virtual void unregister() = 0;
    virtual bool isConnected() const = 0;
    // Places a voice-only call; false (no call) when the agent is not connected.
    virtual bool call(const QString &target, marvik::media::MediaStreamPtr stream) = 0;
    virtual void answer(SoftphoneCall *call, marvik::media::MediaStreamPtr stream) = 0;
    // While an incoming call rings: its answer's media made ready without the microphone and
    // without reaching the caller, so that answer() only sends. Ends with the call.
    virtual void prepareAnswer(SoftphoneCall *call) = 0;
    // Unanswered outgoing: CANCEL with the status as cause; unanswered incoming: that final status
    // (480 without one); confirmed: BYE whatever the status.
    virtual void hangup(SoftphoneCall *call, std::optional<int> statusCode) = 0;
    virtual void mute(SoftphoneCall *call) = 0;
    virtual void unmute(SoftphoneCall *call) = 0;
    // Audio only. Calls back later, never after context is gone; a null stream comes with an error.
    virtual void openMicrophone(QObject *context, MicrophoneResult done) = 0;
    // Readies the call's audio off the UI thread, so that the first call is as quick as the next.
    virtual void prepareMedia() = 0;

    // A set: adding a listener twice has no effect.
    void addListener(SoftphoneAgentListener *listener);
    void removeListener(SoftphoneAgentListener *listener);
    bool hasListener(const SoftphoneAgentListener *listener) const { return m_listeners.contains(listener); }

protected:
    void notifyCallState(SoftphoneCall *call, const SoftphoneCallState &state);
    void notifyRegistration(SoftphoneRegistrationState state);
    void notifyNewMessage(const SoftphoneNewMessage &message);

private:
    // Copies: a listener may leave the set while it handles an event.
    QList<SoftphoneAgentListener *> m_listeners;
};
