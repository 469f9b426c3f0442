/*
 * Runs the called side of a call, from the received INVITE to the ACK that confirms it.
 * startIncoming builds the dialog and rings; prepareAnswer may then build the media early, and
 * answer either releases that prepared session or makes a new one. The media signals lead to
 * sendAnswer, which sends the 200 and waits for onAck. m_state moves from Ringing through
 * Answering and Accepted to Confirmed, and it is read again after events, since a handler may have
 * changed it.
 */
#include "sip/session/call.h"

#include "sip/session/call_text.h"
#include "sip/sip_stack.h"

namespace marvik::sip {

using namespace call_text;

void Call::startIncoming(ServerTransaction *t) {
    m_serverTx = t;
    m_invite = t->request();
    if (const auto from = m_invite.from()) {
        m_remoteUri = from->uri().toString();
        m_remoteUser = from->uri().isSip() ? from->uri().user() : QString();
        m_remoteDisplay = from->displayName();
    }
    // One tag serves the dialog and the responses made here with m_localTag, so the peer sees a
    // single dialog from the 180 to the 200.
    m_localTag = randomToken();
    m_dialog = Dialog::fromUas(m_invite, m_localTag);
    m_haveDialog = true;
    m_peerAllow = m_invite.header(QStringLiteral("Allow"));
    // The peer's Session-Expires is stored now and used much later, when sendAnswer writes the
    // timer headers and onAck arms the timer.
    applySessionTimer(m_invite, false);
    connect(t, &ServerTransaction::cancelled, this, &Call::onCancelled);
    t->respond(100, QStringLiteral("Trying"));
    m_state = State::Ringing;
    emitInitiated();
    // A handler of the initiated event may have answered or ended the call already; a 180 after
    // that would be out of order.
    if (m_state != State::Ringing)
        return;
    SipMessage ringing = makeResponse(m_invite, 180, QStringLiteral("Ringing"), m_localTag);
    ringing.addHeader(QStringLiteral("Contact"), m_stack->contact());
    t->respond(ringing);
    emitEvent(CallEvent::Kind::Progress, CallEvent::Originator::Local, 180, QStringLiteral("Ringing"));
}

// Shared by prepareAnswer, which passes no microphone, and answer. The connected handlers choose
// by state, so one session serves both ways: an SDP that is ready while Ringing is not sent but
// stays in localDescription until answer picks it up.
bool Call::makeAnswerMedia(media::MediaStreamPtr microphone) {
    m_media = m_stack->media()->createSession(std::move(microphone), mediaConfig());
    if (!m_media)
        return false;
    connect(m_media.get(), &media::MediaSession::localDescriptionReady, this, [this](const QString &sdp) {
        if (m_state == State::Answering)
            sendAnswer(sdp);
    });
    connect(m_media.get(), &media::MediaSession::failed, this, [this](const QString &reason) {
        if (m_state == State::Ringing) {
            // Only the preparation failed: the teacher may still answer, as if nothing was prepared.
            dropPreparedMedia();
            return;
        }
        if (m_state == State::Accepted || m_state == State::Confirmed) {
            mediaLost(reason);
            return;
        }
        // The INVITE has no final response yet in Answering, so the peer must get one before
        // finish closes the call.
        if (m_state == State::Answering && m_serverTx)
            m_serverTx->respond(488, reasonPhrase(488), m_localTag);
        finish(CallEvent::Kind::Failed, CallEvent::Originator::Local, 0,
               QStringLiteral("Media Error: ") + reason);
    });
    connect(m_media.get(), &media::MediaSession::remoteStreamAdded, this, [this] {
        if (m_state != State::Ended)
            emitEvent(CallEvent::Kind::Stream, CallEvent::Originator::Remote, 0, {}, m_media->remoteStream());
    });
    return true;
}

// Leaves m_media null and the flag cleared, which is the state answer needs to build a fresh
// session with the microphone. Ownership leaves the smart pointer, and the object is deleted from
// the event loop instead of under its own signal.
void Call::dropPreparedMedia() {
    m_mediaPrepared = false;
    if (!m_media)
        return;
    m_media->close();
    // It may be the sender of the signal being handled.
    m_media.release()->deleteLater();
}

// Needs an offer in the INVITE, as there is nothing to answer without one. A second call returns
// false because m_media is already set.
bool Call::prepareAnswer() {
    if (m_direction != Direction::Incoming || m_state != State::Ringing || !m_stack->media() || m_media ||
        m_invite.body().isEmpty())
        return false;
    if (!makeAnswerMedia(nullptr))
        return false;
    // Set before the media starts work. If the preparation fails inside the next call,
    // dropPreparedMedia clears both the flag and m_media, and the return value is then false.
    m_mediaPrepared = true;
    m_media->prepareAnswer(QString::fromUtf8(m_invite.body()));
    return m_media != nullptr;
}

bool Call::answer(media::MediaStreamPtr microphone) {
    if (m_direction != Direction::Incoming || m_state != State::Ringing || !m_stack->media())
        return false;
    if (m_mediaPrepared) {
        m_mediaPrepared = false;
        // The state changes before the media is told to go ahead, so a failure raised from that
        // call is treated as a failed answer and not as a failed preparation.
        m_state = State::Answering;
        m_media->sendPreparedAnswer(std::move(microphone));
        // Gathered while ringing: the 200 goes at once; otherwise localDescriptionReady sends it.
        if (m_state == State::Answering && !m_media->localDescription().isEmpty())
            sendAnswer(m_media->localDescription());
        return true;
    }
    if (!makeAnswerMedia(std::move(microphone)))
        return false;
    // Must be set before createOffer or createAnswer: the localDescriptionReady handler ignores an
    // SDP that comes in any other state.
    m_state = State::Answering;
    if (m_invite.body().isEmpty())
        m_media->createOffer(); // offer in our 2xx, answer in the ACK
    else
        m_media->createAnswer(QString::fromUtf8(m_invite.body()));
    return true;
}

// Sends the 200 with our SDP, an answer to the INVITE's offer or an offer of our own when the
// INVITE had none. Without a server transaction there is nothing to respond on, so the call fails.
void Call::sendAnswer(const QString &sdp) {
    if (!m_serverTx) {
        finish(CallEvent::Kind::Failed, CallEvent::Originator::System, 0, QStringLiteral("Connection Error"));
        return;
    }
    SipMessage ok = makeResponse(m_invite, 200, QStringLiteral("OK"), m_localTag);
    ok.addHeader(QStringLiteral("Contact"), m_stack->contact());
    ok.addHeader(QStringLiteral("Allow"), kAllow);
    ok.addHeader(QStringLiteral("Supported"), QStringLiteral("timer"));
    addSessionTimerHeaders(ok);
    if (!m_stack->settings().userAgent.isEmpty())
        ok.addHeader(QStringLiteral("User-Agent"), m_stack->settings().userAgent);
    ok.setBody(sdp.toUtf8(), QStringLiteral("application/sdp"));
    m_serverTx->respond(ok);
    m_state = State::Accepted;
    // Bounds the wait for the ACK; onAck stops it.
    m_ackTimer.start(m_stack->layer()->timers().timeoutMs());
    emitEvent(CallEvent::Kind::Accepted, CallEvent::Originator::Local, 200, QStringLiteral("OK"));
    if (m_state == State::Ended)
        return;
    emitEvent(CallEvent::Kind::Stream, CallEvent::Originator::Local, 0, {}, m_media->localStream());
}

void Call::onCancelled() {
    // Once the 200 is sent a CANCEL has no effect, so Accepted and later states are left alone.
    if (m_state != State::Ringing && m_state != State::Answering)
        return;
    if (m_serverTx)
        m_serverTx->respond(487, reasonPhrase(487), m_localTag);
    finish(CallEvent::Kind::Failed, CallEvent::Originator::Remote, 487, QStringLiteral("Canceled"));
}

void Call::onAck(const SipMessage &ack) {
    if (m_state == State::Accepted) {
        m_ackTimer.stop();
        // The ACK's body matters only when our 200 carried the offer. If the INVITE had the offer,
        // the exchange is already complete.
        if (m_invite.body().isEmpty() && !ack.body().isEmpty())
            m_media->setRemoteAnswer(QString::fromUtf8(ack.body()));
        // The media may reject that answer and change the state before the call returns; such a
        // call must not be confirmed.
        if (m_state != State::Accepted)
            return;
        m_state = State::Confirmed;
        armSessionTimer();
        emitEvent(CallEvent::Kind::Confirmed, CallEvent::Originator::Remote);
    } else if (m_state == State::Ended && m_byePending) {
        m_byePending = false;
        m_ackTimer.stop();
        sendBye();
        releaseWhenIdle();
    }
}

} // namespace marvik::sip
