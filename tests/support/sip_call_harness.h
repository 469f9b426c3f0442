#pragma once

#include "scripted_peer.h"
#include "sip/session/call.h"
#include "sip/user_agent.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <functional>
#include <memory>

// A request from the server side of a test, as Kamailio would relay it to the user agent.
struct PeerRequest {
    QString method = QStringLiteral("INVITE");
    QString callId = QStringLiteral("in-call-1");
    int cseq = 10;
    QString toTag;
    QString extraHeaders;
    QByteArray body =
        "v=0\r\no=- 7 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\n";
    QString display = QStringLiteral("Caller");
    // The body goes with INVITEs only, unless this is set.
    bool bodyOnAnyMethod = false;

    QByteArray build(const QString &viaHost) const;
};

// Our user agent registered on a scripted peer, with the events of its calls and the helpers
// that bring a call to where a case starts. Suites derive from it.
class SipCallHarness : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<ScriptedPeer> m_peer;
    std::unique_ptr<marvik::media::MediaEngine> m_engine;
    std::unique_ptr<marvik::sip::UserAgent> m_ua;
    QList<QPair<QPointer<marvik::sip::Call>, marvik::sip::CallEvent>> m_events;
    std::function<void(const marvik::sip::SipMessage &)> m_script;
    QList<marvik::sip::IncomingMessage> m_messages;

    // The peer listening and the agent registered on it with settings(); false when not.
    bool startAgent(std::unique_ptr<marvik::media::MediaEngine> engine);
    bool restartAgent(const marvik::sip::UserAgentSettings &settings);
    void stopAgent();

    marvik::sip::UserAgentSettings settings() const;
    QString viaHost() const;
    QStringList kinds() const; // "initiated", "stream:local", "progress:180", "failed:486"...
    marvik::sip::Call *lastCall() const;
    // Where the last request of that method sits among everything the peer received.
    int position(const QString &method) const;
    marvik::sip::SipMessage lastRequest(const QString &method) const;
    QList<marvik::sip::SipMessage> responses() const;
    marvik::sip::SipMessage lastResponse() const;
    QList<int> responseCodes(const QString &method) const;
    // 0 until the peer received one: a wait may poll before the first response arrives.
    int lastResponseCode(const QString &method) const;

    // Places a call (a fake microphone when none is given) and waits for the INVITE at the peer.
    marvik::sip::SipMessage placeCall(const QString &target = QStringLiteral("01012345678"),
                                      marvik::media::MediaStreamPtr microphone = {});
    // The callee's final response to our INVITE (tag "callee1"); a 200 carries body.
    marvik::sip::SipMessage answered(const marvik::sip::SipMessage &invite, int code = 200,
                                     const QString &extra = {},
                                     const QByteArray &body = "v=0\r\ns=answer\r\n");
    // The callee's BYE in the dialog of our INVITE, which it answered (tag "callee1").
    static marvik::sip::SipMessage byeFromCallee(const marvik::sip::SipMessage &invite,
                                                 const marvik::sip::SipMessage &ack);
    // Brings an incoming call to confirmed (answered with microphone, a fake one when none is
    // given) and returns the 200 we sent.
    marvik::sip::SipMessage incomingConfirmed(const PeerRequest &invite = {},
                                              marvik::media::MediaStreamPtr microphone = {});
    // A request of the caller in the dialog of an incoming call that we answered with ok.
    void sendInDialog(const marvik::sip::SipMessage &ok, PeerRequest request);
};

marvik::sip::SipMessage withBody(marvik::sip::SipMessage m, const QByteArray &body);
