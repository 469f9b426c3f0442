#pragma once

#include "sip/session/call.h"
#include "sip/session/call_event.h"
#include "sip/session/media_session.h"
#include "sip/user_agent_settings.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace marvik::sip {

class SipStack;

// A SIP message request that reached us outside a dialog (answered 200).
struct IncomingMessage {
    QString fromUri;
    QString fromUser;
    QString contentType;
    QByteArray body;
    QString requestText; // as received
};

// Our SIP user agent over a secure WebSocket: registration, calls and MESSAGE.
// Lives on the thread that created it; every signal is emitted there.
class UserAgent : public QObject {
    Q_OBJECT
public:
    explicit UserAgent(media::MediaEngine *media, QObject *parent = nullptr);
    ~UserAgent() override;

    // Connects and registers. A running agent is stopped first, then started afresh.
    // False (and nothing started) when the settings cannot work: no wss:// URL, bad SIP URI.
    bool start(const UserAgentSettings &settings);
    // Unregisters, ends every call (failed/ended events follow), closes the socket.
    void stop();
    void registerAccount();
    void unregisterAccount(); // ignored by an agent that was never started
    bool isStarted() const;
    bool isConnected() const;
    bool isRegistered() const;

    // Places a voice-only call to a number or user name. Returns false, and makes
    // no call, when the agent is not connected or the target cannot be put into a
    // URI; otherwise events follow: initiated on the next turn of the event loop, while the
    // offer is still being gathered, and the INVITE goes out once the offer is ready.
    bool call(const QString &target, media::MediaStreamPtr microphone);

    const UserAgentSettings &settings() const { return m_settings; }

Q_SIGNALS:
    void connected();
    void disconnected(const QString &reason);
    void registered();
    void unregistered();
    void registrationFailed(int statusCode, const QString &reason);
    // Every event of every call. The call stays valid until the event loop turn
    // after its ended/failed event; keep it in a QPointer.
    void callEvent(Call *call, const CallEvent &event);
    void newMessage(const IncomingMessage &message);
    // Emitted only when settings.trace is on; credentials are already redacted.
    void traced(const QString &direction, const QByteArray &message);

private:
    media::MediaEngine *m_media;
    UserAgentSettings m_settings;
    QPointer<SipStack> m_stack;
};

} // namespace marvik::sip

Q_DECLARE_METATYPE(marvik::sip::IncomingMessage)
