/*
 * Runs the calling side of a call. startOutgoing creates the media session and its offer, and
 * sendInvite goes out once the local SDP is ready. onInviteResponse then follows the early dialog,
 * accepts the call, or sends the INVITE again for an authentication challenge or a longer session
 * interval. After the call has ended, late responses still matter: a provisional one lets a
 * pending CANCEL go, and a 2xx must be acknowledged and closed with a BYE. m_invite holds the last
 * INVITE sent, from which dialogs, ACKs and the next CSeq are derived.
 */
#include "sip/session/call.h"

#include "sip/session/call_text.h"
#include "sip/sip_stack.h"

#include <QRandomGenerator>

namespace marvik::sip {

using namespace call_text;

void Call::startOutgoing(const SipUri &target, media::MediaStreamPtr microphone) {
    m_remoteUri = target.toString();
    m_remoteUser = target.user();
    m_localTag = randomToken();
    m_media = m_stack->media()->createSession(std::move(microphone), mediaConfig());
    if (!m_media) {
        // The failure is queued so that finish and its events run after startOutgoing has returned
        // to its caller.
        QMetaObject::invokeMethod(
            this,
            [this] {
                finish(CallEvent::Kind::Failed, CallEvent::Originator::Local, 0,
                       QStringLiteral("Media Error"));
            },
            Qt::QueuedConnection);
        return;
    }
    connect(m_media.get(), &media::MediaSession::localDescriptionReady, this, [this](const QString &) {
        // Only the first SDP in Preparing starts the call. Gathering may end before the queued
        // announcement below has run, so the call is announced here too, ahead of its Stream and
        // Connecting events. After each event the state is read again, as a handler may hang up
        // and then no INVITE may leave.
        if (m_state != State::Preparing)
            return;
        emitInitiated();
        if (m_state != State::Preparing)
            return;
        m_state = State::Calling;
        emitEvent(CallEvent::Kind::Stream, CallEvent::Originator::Local, 0, {}, m_media->localStream());
        if (m_state != State::Calling)
            return;
        emitEvent(CallEvent::Kind::Connecting, CallEvent::Originator::Local);
        if (m_state == State::Calling)
            sendInvite();
    });
    connect(m_media.get(), &media::MediaSession::failed, this, [this](const QString &reason) {
        // With an accepted call the peer has to be dealt with as well, which is left to mediaLost;
        // before that, finish alone reports the failure.
        if (m_state == State::Accepted || m_state == State::Confirmed)
            mediaLost(reason);
        else
            finish(CallEvent::Kind::Failed, CallEvent::Originator::Local, 0,
                   QStringLiteral("Media Error: ") + reason);
    });
    connect(m_media.get(), &media::MediaSession::remoteStreamAdded, this, [this] {
        if (m_state != State::Ended)
            emitEvent(CallEvent::Kind::Stream, CallEvent::Originator::Remote, 0, {}, m_media->remoteStream());
    });
    // The call is there before its offer: the teacher sees it at once, on the turn after the
    // placing, while ICE gathers; a hang-up meanwhile ends it with nothing sent.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_state == State::Preparing)
                emitInitiated();
        },
        Qt::QueuedConnection);
    m_media->createOffer();
}

// Used for the first INVITE and for each retry. A retry keeps the Call-ID, From tag and SDP and
// raises the CSeq, so the server sees a new attempt at the same call.
void Call::sendInvite() {
    const UserAgentSettings &s = m_stack->settings();
    const bool first = m_invite.method().isEmpty();
    // An empty method means no INVITE was sent yet. The first number is from 1 to 9999; if it is
    // 4711, the retry after a 401 uses 4712.
    const quint32 cseq = first ? QRandomGenerator::system()->bounded(1, 10000) : m_invite.cseq()->number + 1;
    const QString callId = first ? randomToken() + randomToken() : m_invite.callId();
    SipMessage inv = SipMessage::request(QStringLiteral("INVITE"), m_remoteUri);
    inv.addHeader(QStringLiteral("Max-Forwards"), QStringLiteral("70"));
    inv.addHeader(QStringLiteral("To"), QStringLiteral("<%1>").arg(m_remoteUri));
    inv.addHeader(QStringLiteral("From"),
                  NameAddr(m_stack->aor(), s.displayName).toString() + QStringLiteral(";tag=") + m_localTag);
    inv.addHeader(QStringLiteral("Call-ID"), callId);
    inv.addHeader(QStringLiteral("CSeq"), QStringLiteral("%1 INVITE").arg(cseq));
    inv.addHeader(QStringLiteral("Contact"), m_stack->contact());
    inv.addHeader(QStringLiteral("Allow"), kAllow);
    inv.addHeader(QStringLiteral("Supported"), QStringLiteral("timer"));
    // An interval learned from a 422 wins over the setting. Min-SE is capped at the interval so
    // that it never exceeds Session-Expires: with a minimum of 90, an interval of 1800 sends 90
    // and an interval of 60 sends 60.
    const int interval = m_sessionInterval > 0 ? m_sessionInterval : s.sessionExpires;
    if (interval > 0) {
        inv.addHeader(QStringLiteral("Session-Expires"), QString::number(interval));
        inv.addHeader(QStringLiteral("Min-SE"), QString::number(std::min(interval, s.minSessionExpires)));
    }
    if (!s.userAgent.isEmpty())
        inv.addHeader(QStringLiteral("User-Agent"), s.userAgent);
    inv.setBody(m_media->localDescription().toUtf8(), QStringLiteral("application/sdp"));
    // Comes after the headers and body are in place, so the authorization is worked out on the
    // request as it will be sent.
    m_auth.authorize(inv);
    // Cuts the earlier attempt off from this call: its late responses, failure or destruction must
    // not be taken for those of the new INVITE.
    if (m_inviteTx)
        m_inviteTx->disconnect(this);
    ClientTransaction *t = m_stack->layer()->sendRequest(inv);
    m_inviteTx = t;
    m_invite = t->request();
    connect(t, &ClientTransaction::responseReceived, this, &Call::onInviteResponse);
    connect(t, &ClientTransaction::failed, this, &Call::onInviteFailed);
    // Queued, so the check for release runs from the event loop and not while the transaction is
    // being destroyed.
    connect(t, &QObject::destroyed, this, &Call::releaseWhenIdle, Qt::QueuedConnection);
}

void Call::onInviteResponse(const SipMessage &r) {
    const int code = r.statusCode();
    if (m_state == State::Ended) {
        // A CANCEL may go only after a provisional response, so a hang-up before one is remembered
        // in m_cancelPending and carried out here.
        if (code < 200 && m_cancelPending)
            sendCancel();
        else if (code >= 200 && code < 300)
            ackAndBye(r); // the answer won the race against our CANCEL
        return;
    }
    if (code < 200) {
        const auto to = r.to();
        // A provisional response without a To tag makes no dialog. With several early dialogs the
        // latest one is kept, until the 2xx replaces it.
        if (to && !to->tag().isEmpty() && m_state == State::Calling) {
            m_dialog = Dialog::fromUac(m_invite, r); // early dialog
            m_haveDialog = true;
        }
        // A 100 only says that the next hop has the request, so it is not reported as progress.
        if (code > 100)
            emitEvent(CallEvent::Kind::Progress, CallEvent::Originator::Remote, code, r.reasonPhrase());
        return;
    }
    if (code < 300) {
        if (m_state == State::Accepted || m_state == State::Confirmed) {
            onStrayResponse(r); // another 2xx: a retransmission or a fork
            return;
        }
        m_auth.onAccepted();
        m_dialog = Dialog::fromUac(m_invite, r);
        m_haveDialog = true;
        m_peerAllow = r.header(QStringLiteral("Allow"));
        // Set before the answer is applied, so that an unusable answer goes to mediaLost and not
        // to the branch for calls that were never accepted.
        m_state = State::Accepted;
        if (!r.body().isEmpty())
            m_media->setRemoteAnswer(QString::fromUtf8(r.body()));
        if (m_state != State::Accepted)
            return;
        emitEvent(CallEvent::Kind::Accepted, CallEvent::Originator::Remote, code, r.reasonPhrase());
        if (m_state != State::Accepted)
            return; // hung up from the handler: the BYE is already out
        m_stack->layer()->sendStateless(
            m_dialog.makeAck(m_invite.cseq()->number, m_stack->contact(), m_stack->settings().userAgent));
        m_state = State::Confirmed;
        // The timer can be armed only now: armSessionTimer stops both timers in any state but
        // Confirmed.
        applySessionTimer(r, true);
        armSessionTimer();
        emitEvent(CallEvent::Kind::Confirmed, CallEvent::Originator::Local);
        return;
    }
    if (code == 401 || code == 407) {
        QString error;
        // When m_auth takes the challenge, the INVITE is sent again with credentials; otherwise
        // its error text is added to the reason and the call fails.
        if (m_auth.onChallenge(r, &error)) {
            sendInvite();
            return;
        }
        finish(CallEvent::Kind::Failed, CallEvent::Originator::Remote, code,
               r.reasonPhrase() + QStringLiteral(": ") + error);
        return;
    } else if (code == 422 && !m_retried422) {
        bool ok = false;
        const int minSe = r.header(QStringLiteral("Min-SE")).section(u';', 0, 0).trimmed().toInt(&ok);
        if (ok && minSe > 0) {
            m_retried422 = true;
            m_sessionInterval = minSe;
            sendInvite();
            return;
        }
    }
    finish(CallEvent::Kind::Failed, CallEvent::Originator::Remote, code, r.reasonPhrase());
}

void Call::onInviteFailed(int code, const QString &reason) {
    // The end was already reported, so a timeout of the abandoned INVITE adds no second event.
    if (m_state == State::Ended)
        return;
    const bool connected = m_stack->transport()->isConnected();
    finish(CallEvent::Kind::Failed, CallEvent::Originator::System, code,
           connected ? reason : QStringLiteral("Connection Error"));
}

// Sends at most one CANCEL, and only while the INVITE transaction is open. Once that is terminated
// there is nothing left to cancel.
void Call::sendCancel() {
    if (m_cancelSent || !m_inviteTx || m_inviteTx->isTerminated())
        return;
    m_cancelSent = true;
    m_cancelPending = false;
    // The request URI, Route, To, From, Call-ID and CSeq number are copied from the INVITE and its
    // branch is reused below, because servers match a CANCEL to its INVITE by these.
    const SipMessage &inv = m_inviteTx->request();
    SipMessage c = SipMessage::request(QStringLiteral("CANCEL"), inv.requestUri());
    for (const QString &route : inv.headers(QStringLiteral("Route")))
        c.addHeader(QStringLiteral("Route"), route);
    c.addHeader(QStringLiteral("Max-Forwards"), QStringLiteral("70"));
    c.addHeader(QStringLiteral("To"), inv.header(QStringLiteral("To")));
    c.addHeader(QStringLiteral("From"), inv.header(QStringLiteral("From")));
    c.addHeader(QStringLiteral("Call-ID"), inv.callId());
    c.addHeader(QStringLiteral("CSeq"), QStringLiteral("%1 CANCEL").arg(inv.cseq()->number));
    if (m_cancelCause)
        c.addHeader(QStringLiteral("Reason"), QStringLiteral("SIP ;cause=%1").arg(*m_cancelCause));
    if (!m_stack->settings().userAgent.isEmpty())
        c.addHeader(QStringLiteral("User-Agent"), m_stack->settings().userAgent);
    ClientTransaction *t = m_stack->layer()->sendRequest(c, m_inviteTx->branch());
    // Counts a transaction that outlives the hang-up; releaseWhenIdle is asked again when it is
    // destroyed.
    ++m_busyTransactions;
    connect(t, &QObject::destroyed, this, [this] {
        --m_busyTransactions;
        releaseWhenIdle();
    });
}

// Accepts and at once closes a call that is not wanted. The ACK stops the peer from repeating its
// 2xx, and the BYE ends the session it opened.
void Call::ackAndBye(const SipMessage &response) {
    // A separate dialog built from this very response, so the requests reach the fork that
    // answered and m_dialog stays untouched. With an INVITE numbered 4711, the ACK carries 4711
    // and the BYE 4712.
    Dialog d = Dialog::fromUac(m_invite, response);
    const QString contact = m_stack->contact();
    const QString ua = m_stack->settings().userAgent;
    m_stack->layer()->sendStateless(d.makeAck(m_invite.cseq()->number, contact, ua));
    ClientTransaction *t = m_stack->layer()->sendRequest(d.makeRequest(QStringLiteral("BYE"), contact, ua));
    ++m_busyTransactions;
    connect(t, &QObject::destroyed, this, [this] {
        --m_busyTransactions;
        releaseWhenIdle();
    });
}

// Takes a 2xx to an INVITE that no step above is waiting for; other responses are ignored.
void Call::onStrayResponse(const SipMessage &response) {
    const auto cseq = response.cseq();
    if (!cseq || cseq->method != u"INVITE" || response.statusCode() < 200 || response.statusCode() >= 300)
        return;
    const auto to = response.to();
    // The remote tag tells the cases apart: the same tag in Confirmed is a repeated 2xx, whose ACK
    // is sent again with the CSeq of that response, so a repeated answer to a re-INVITE is matched
    // too.
    if (m_haveDialog && to && to->tag() == m_dialog.remoteTag && m_state == State::Confirmed) {
        m_stack->layer()->sendStateless(
            m_dialog.makeAck(cseq->number, m_stack->contact(), m_stack->settings().userAgent));
        return;
    }
    ackAndBye(response); // a second fork answered too: we keep only the first
}

} // namespace marvik::sip
