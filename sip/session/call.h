#pragma once

#include "sip/message/authenticator.h"
#include "sip/message/sip_message.h"
#include "sip/session/call_event.h"
#include "sip/session/dialog.h"
#include "sip/session/media_session.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

namespace marvik::sip {

class ClientTransaction;
class ServerTransaction;
class SipStack;

// One voice call. Made by the UserAgent (outgoing) or by an incoming INVITE;
// every change is reported through UserAgent::callEvent.
class Call : public QObject {
    Q_OBJECT
public:
    enum class Direction { Incoming, Outgoing };
    // What the server asks of an incoming call through its "X-RuzovErov" header.
    enum class Control { None, Logout, SoftphoneNoRing };

    ~Call() override;

    Direction direction() const { return m_direction; }
    QString remoteUser() const; // user part of the remote SIP address, empty when none
    QString remoteUri() const { return m_remoteUri; }
    QString remoteDisplayName() const { return m_remoteDisplay; }
    QString inviteText() const; // incoming: the INVITE as received; outgoing: as sent
    Control control() const;    // only a header named X-RuzovErov with exactly that value counts
    bool isEstablished() const { return m_state == State::Confirmed; }
    bool isEnded() const { return m_state == State::Ended; }
    bool isMuted() const;

    // Answers a ringing incoming call with the microphone; false when there is nothing to answer.
    bool answer(media::MediaStreamPtr microphone);
    // While an incoming call rings: its answer's media made ready without the microphone and
    // without reaching the peer, so that answer() only has to send the 200. Ended with the call;
    // a preparation that fails is dropped and answer() starts afresh. False when there is
    // nothing to prepare (not ringing, no offer in the INVITE, already prepared).
    bool prepareAnswer();
    // Unanswered outgoing: CANCEL (with "Reason: SIP ;cause=<code>" when a code is given), sent
    // once a provisional response has arrived. Unanswered incoming: that final status (480
    // without one). Established: BYE, whatever the code.
    void hangup(std::optional<int> statusCode = std::nullopt);
    void mute();
    void unmute();

    // The media of an established call failed: the peer's BYE may follow (a hang-up takes the
    // peer's media down first), so the call waits this long for it before ending with a BYE.
    static constexpr int mediaLossGraceMs = 2000;

Q_SIGNALS:
    void event(const marvik::sip::CallEvent &event);

private:
    friend class SipStack;
    enum class State { Preparing, Calling, Ringing, Answering, Accepted, Confirmed, Ended };

    Call(SipStack *stack, Direction direction, QObject *parent);
    // outgoing
    void startOutgoing(const SipUri &target, media::MediaStreamPtr microphone);
    media::MediaConfig mediaConfig() const;
    void sendInvite();
    void onInviteResponse(const SipMessage &response);
    void onInviteFailed(int code, const QString &reason);
    void sendCancel();
    void ackAndBye(const SipMessage &response);
    // incoming
    void startIncoming(ServerTransaction *invite);
    void onCancelled();
    void sendAnswer(const QString &sdp);
    bool makeAnswerMedia(media::MediaStreamPtr microphone);
    void dropPreparedMedia();
    // both
    void handleInDialog(ServerTransaction *t);
    void onAck(const SipMessage &ack);
    void onStrayResponse(const SipMessage &response);
    void connectionLost();
    void sendBye();
    void mediaLost(const QString &reason);
    void sendRefresh(const QString &method);
    void onSessionTimer();
    void endSession(const QString &reason);
    void refreshFromPeer(ServerTransaction *t);
    void answerOffer(ServerTransaction *t);
    void applySessionTimer(const SipMessage &message, bool weAreUac);
    void armSessionTimer();
    void addSessionTimerHeaders(SipMessage &response) const;
    void emitInitiated(); // once per call, always its first event
    void finish(CallEvent::Kind kind, CallEvent::Originator originator, int code, const QString &reason);
    void emitEvent(CallEvent::Kind kind, CallEvent::Originator originator = CallEvent::Originator::Local,
                   int code = 0, const QString &reason = {}, media::MediaStreamPtr stream = {});
    void releaseWhenIdle();

    SipStack *m_stack;
    Direction m_direction;
    State m_state = State::Preparing;
    bool m_initiated = false;
    std::unique_ptr<media::MediaSession> m_media;
    bool m_mediaPrepared = false; // incoming: m_media holds an answer made while ringing
    QString m_remoteUri;
    QString m_remoteDisplay;
    QString m_remoteUser;
    SipMessage m_invite; // as sent (outgoing) or received (incoming)
    QPointer<ClientTransaction> m_inviteTx;
    QPointer<ServerTransaction> m_serverTx;
    Dialog m_dialog;
    bool m_haveDialog = false;
    Authenticator m_auth;
    bool m_cancelPending = false;
    std::optional<int> m_cancelCause;
    bool m_cancelSent = false;
    bool m_byePending = false; // incoming: BYE once our 2xx is ACKed
    QString m_localTag;
    QString m_peerAllow;
    QTimer m_ackTimer; // incoming: no ACK for our 2xx in 64·T1
    // session timer (RFC 4028)
    int m_sessionInterval = 0;
    bool m_weRefresh = false;
    bool m_retried422 = false;
    QTimer m_sessionTimer;  // our next refresh, or the peer's refresh overdue
    QTimer m_sessionExpiry; // we refresh: the interval's end without a refresh that went through
    QTimer m_mediaLoss;     // the wait for the peer's BYE after the media failed
    QString m_mediaLossReason;
    int m_busyTransactions = 0; // requests still open after the end
};

} // namespace marvik::sip
