/*
 * Runs one call, tying its SIP signalling to its media session. An outgoing call passes through
 * Preparing, Calling, Accepted and Confirmed; an incoming one through Ringing, Answering, Accepted
 * and Confirmed; both reach Ended through finish(). Event handlers may run inside an emission and
 * hang up there, so methods test m_state again before they go on. An ended call lives on while its
 * transactions still need it, and releaseWhenIdle() then has the stack forget it and deletes it.
 */
#include "sip/session/call.h"

#include "sip/sip_stack.h"

#include <QRandomGenerator>

namespace marvik::sip {

namespace {

// 64 random bits in base 36, at most 13 characters from 0-9 and a-z, so it is valid as a tag or
// Call-ID without quoting.
QString randomToken() {
    return QString::number(QRandomGenerator::system()->generate64(), 36);
}

QString reasonPhrase(int code) {
    switch (code) {
    case 480:
        return QStringLiteral("Temporarily Unavailable");
    case 486:
        return QStringLiteral("Busy Here");
    case 487:
        return QStringLiteral("Request Terminated");
    case 488:
        return QStringLiteral("Not Acceptable Here");
    case 500:
        return QStringLiteral("Server Internal Error");
    case 603:
        return QStringLiteral("Decline");
    default:
        // Codes without a phrase of their own get a general one: 404 gives "Request Failed", 604
        // "Global Failure".
        return code >= 600 ? QStringLiteral("Global Failure") : QStringLiteral("Request Failed");
    }
}

// "1800;refresher=UAS" returns 1800 and sets refresher to "uas". Returns 0 when the header is
// absent or not a number. The refresher is left alone when there are no parameters or they do not
// parse, so callers pass in an empty string.
int sessionExpiresValue(const SipMessage &m, QString *refresher) {
    const QString v = m.header(QStringLiteral("Session-Expires"));
    if (v.isEmpty())
        return 0;
    Params params;
    QString error;
    const int semi = int(v.indexOf(u';'));
    if (semi >= 0 && text::parseParams(QStringView(v).mid(semi), params, &error) && refresher)
        *refresher = params.value(QStringLiteral("refresher")).toLower();
    return (semi < 0 ? v : v.left(semi)).trimmed().toInt();
}

// Compares whole items: "timer" is found in "100rel, Timer" but not in "timers".
bool lists(const QString &header, const QString &item) {
    for (const QString &v : header.split(u','))
        if (v.trimmed().compare(item, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

Call::Call(SipStack *stack, Direction direction, QObject *parent)
    : QObject(parent), m_stack(stack), m_direction(direction) {
    const UserAgentSettings &s = stack->settings();
    // Without a separate authorization user, the user part of our own address logs in.
    m_auth = Authenticator(
        {s.authorizationUser.isEmpty() ? stack->aor().user() : s.authorizationUser, s.password});
    m_ackTimer.setSingleShot(true);
    m_sessionTimer.setSingleShot(true);
    m_mediaLoss.setSingleShot(true);
    connect(&m_mediaLoss, &QTimer::timeout, this, [this] {
        // The call may have ended or changed while the grace period ran.
        if (m_state != State::Accepted && m_state != State::Confirmed)
            return;
        // The BYE goes first: it raises m_busyTransactions, so the releaseWhenIdle() inside
        // finish() does not let go of the call before that transaction is over.
        sendBye();
        finish(CallEvent::Kind::Failed, CallEvent::Originator::Local, 0,
               QStringLiteral("Media Error: ") + m_mediaLossReason);
    });
    // This timer has two uses: it ends an answered call whose ACK never came, and it sends the BYE
    // of a call we hung up while still waiting for that ACK.
    connect(&m_ackTimer, &QTimer::timeout, this, [this] {
        if (m_state == State::Accepted) {
            sendBye();
            finish(CallEvent::Kind::Ended, CallEvent::Originator::System, 408, QStringLiteral("No ACK"));
        } else if (m_byePending) {
            // Cleared before releaseWhenIdle(), which would otherwise return early. If sendBye()
            // had nothing to send, the call is released right here.
            m_byePending = false;
            sendBye();
            releaseWhenIdle();
        }
    });
    connect(&m_sessionTimer, &QTimer::timeout, this, [this] {
        if (m_state != State::Confirmed)
            return;
        // When we refresh, the timer means that a refresh is due; otherwise it means that the
        // peer's refresh did not come and the session is over. UPDATE is used if the peer lists it
        // in Allow, else a re-INVITE.
        if (m_weRefresh) {
            sendInDialog(lists(m_peerAllow, QStringLiteral("UPDATE")) ? QStringLiteral("UPDATE")
                                                                      : QStringLiteral("INVITE"));
            return;
        }
        sendBye();
        finish(CallEvent::Kind::Ended, CallEvent::Originator::System, 408,
               QStringLiteral("Session Timer Expired"));
    });
}

Call::~Call() {
    if (m_media)
        m_media->close();
}

QString Call::remoteUser() const {
    return m_remoteUser;
}

QString Call::inviteText() const {
    return QString::fromUtf8(m_invite.serialize());
}

Call::Control Call::control() const {
    // The first recognised value wins; other values are passed over. The comparison is
    // case-sensitive.
    for (const QString &v : m_invite.headers(QStringLiteral("X-RuzovErov"))) {
        if (v == u"Logout")
            return Control::Logout;
        if (v == u"SoftphoneNoRing")
            return Control::SoftphoneNoRing;
    }
    return Control::None;
}

bool Call::isMuted() const {
    return m_media && m_media->isMuted();
}

void Call::emitEvent(CallEvent::Kind kind, CallEvent::Originator originator, int code, const QString &reason,
                     media::MediaStreamPtr stream) {
    CallEvent e;
    e.kind = kind;
    e.originator = originator;
    e.statusCode = code;
    e.reason = reason;
    e.stream = std::move(stream);
    Q_EMIT event(e);
}

// Emitted once per call. finish() calls it as well, so even a call that fails early reports
// Initiated before its end.
void Call::emitInitiated() {
    if (m_initiated)
        return;
    m_initiated = true;
    emitEvent(CallEvent::Kind::Initiated, m_direction == Direction::Incoming ? CallEvent::Originator::Remote
                                                                             : CallEvent::Originator::Local);
}

void Call::finish(CallEvent::Kind kind, CallEvent::Originator originator, int code, const QString &reason) {
    if (m_state == State::Ended)
        return;
    // Set before the events below, so a handler that calls hangup() or anything else leading here
    // returns at once and the end is reported once.
    m_state = State::Ended;
    m_sessionTimer.stop();
    m_mediaLoss.stop();
    // With a BYE still waiting for the ACK, the timer has to run on, as it sends that BYE if the
    // ACK never comes.
    if (!m_byePending)
        m_ackTimer.stop();
    if (m_media)
        m_media->close();
    emitInitiated();
    emitEvent(kind, originator, code, reason);
    releaseWhenIdle();
}

// Called whenever something that held the call goes away. It does nothing until the call has
// ended, no counted transaction is left, no BYE waits and the INVITE transaction is finished.
void Call::releaseWhenIdle() {
    if (m_state != State::Ended || m_busyTransactions > 0 || m_byePending)
        return;
    if (m_inviteTx && !m_inviteTx->isTerminated())
        return; // a 2xx may still race our CANCEL
    // Deletion is deferred because this can run inside one of the call's own signal handlers.
    m_stack->forget(this);
    deleteLater();
}

// ---- outgoing ----

media::MediaConfig Call::mediaConfig() const {
    const UserAgentSettings &settings = m_stack->settings();
    media::MediaConfig config;
    config.iceServers = settings.iceServers;
    config.gatherTimeoutMs = settings.iceGatherTimeoutMs;
    config.gatherAfterHostMs = settings.iceGatherAfterHostMs;
    config.localAddresses = settings.iceLocalAddresses;
    return config;
}

void Call::startOutgoing(const SipUri &target, media::MediaStreamPtr microphone) {
    m_remoteUri = target.toString();
    m_remoteUser = target.user();
    m_localTag = randomToken();
    m_media = m_stack->media()->createSession(std::move(microphone), mediaConfig());
    if (!m_media) {
        // Queued so that the failure is reported after this method has returned to its caller, not
        // in the middle of placing the call.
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
        // A description that arrives after a hang-up, or a second one, must not send an INVITE.
        if (m_state != State::Preparing)
            return;
        emitInitiated();
        if (m_state != State::Preparing)
            return;
        m_state = State::Calling;
        // The events come in a fixed order: Initiated, local Stream, Connecting, then the INVITE.
        // A handler of any of them may hang up, hence the state test before each next step.
        emitEvent(CallEvent::Kind::Stream, CallEvent::Originator::Local, 0, {}, m_media->localStream());
        if (m_state != State::Calling)
            return;
        emitEvent(CallEvent::Kind::Connecting, CallEvent::Originator::Local);
        if (m_state == State::Calling)
            sendInvite();
    });
    connect(m_media.get(), &media::MediaSession::failed, this, [this](const QString &reason) {
        // Once answered, lost media gets a grace period before the call is given up; before that
        // the call fails at once.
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
            // If the offer was ready sooner, Initiated is already out and emitInitiated() does
            // nothing.
            if (m_state == State::Preparing)
                emitInitiated();
        },
        Qt::QueuedConnection);
    // Comes after the connections above, so that a session reporting at once is heard.
    m_media->createOffer();
}

// Sends the first INVITE and the repeats after 401, 407 or 422. A repeat keeps the Call-ID and
// From tag and takes the next CSeq, so the server sees a new request of the same call attempt.
void Call::sendInvite() {
    const UserAgentSettings &s = m_stack->settings();
    // m_invite has no method until the first INVITE is stored below.
    const bool first = m_invite.method().isEmpty();
    // Starts between 1 and 9999, as the upper bound is excluded; a first 4711 is followed by 4712.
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
    // An interval taken from a 422 response goes before the configured one; with neither above 0,
    // no session timer is offered.
    const int interval = m_sessionInterval > 0 ? m_sessionInterval : s.sessionExpires;
    if (interval > 0) {
        inv.addHeader(QStringLiteral("Session-Expires"), QString::number(interval));
        // Min-SE must not exceed the interval offered with it: an interval of 60 with a configured
        // minimum of 90 sends 60.
        inv.addHeader(QStringLiteral("Min-SE"), QString::number(std::min(interval, s.minSessionExpires)));
    }
    if (!s.userAgent.isEmpty())
        inv.addHeader(QStringLiteral("User-Agent"), s.userAgent);
    inv.setBody(m_media->localDescription().toUtf8(), QStringLiteral("application/sdp"));
    m_auth.authorize(inv);
    // The refused attempt's transaction is detached, so its late signals are not taken for those
    // of the new INVITE.
    if (m_inviteTx)
        m_inviteTx->disconnect(this);
    ClientTransaction *t = m_stack->layer()->sendRequest(inv);
    m_inviteTx = t;
    // Kept as the transaction holds it: the dialog, the ACK and the CSeq of a repeat are derived
    // from this request.
    m_invite = t->request();
    connect(t, &ClientTransaction::responseReceived, this, &Call::onInviteResponse);
    connect(t, &ClientTransaction::failed, this, &Call::onInviteFailed);
    // Queued, so the check runs after the transaction's destruction is over.
    connect(t, &QObject::destroyed, this, &Call::releaseWhenIdle, Qt::QueuedConnection);
}

void Call::onInviteResponse(const SipMessage &r) {
    const int code = r.statusCode();
    // We hung up while the INVITE was open. A provisional response lets the waiting CANCEL go; a
    // 2xx has set up a session at the peer, which has to be acknowledged and then closed. Other
    // final responses need nothing more.
    if (m_state == State::Ended) {
        if (code < 200 && m_cancelPending)
            sendCancel();
        else if (code >= 200 && code < 300)
            ackAndBye(r); // the answer won the race against our CANCEL
        return;
    }
    if (code < 200) {
        const auto to = r.to();
        if (to && !to->tag().isEmpty() && m_state == State::Calling) {
            m_dialog = Dialog::fromUac(m_invite, r); // early dialog
            m_haveDialog = true;
        }
        // 100 only says that the next hop has the request, so it is not reported as progress.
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
        // Replaces an early dialog, whose remote tag may belong to a different fork than the one
        // that answered.
        m_dialog = Dialog::fromUac(m_invite, r);
        m_haveDialog = true;
        m_peerAllow = r.header(QStringLiteral("Allow"));
        m_state = State::Accepted;
        if (!r.body().isEmpty())
            m_media->setRemoteAnswer(QString::fromUtf8(r.body()));
        // Signals raised while the answer was applied may already have ended the call.
        if (m_state != State::Accepted)
            return;
        emitEvent(CallEvent::Kind::Accepted, CallEvent::Originator::Remote, code, r.reasonPhrase());
        if (m_state != State::Accepted)
            return; // hung up from the handler: the BYE is already out
        // The ACK of a 2xx gets no response, so it is sent without a transaction. It carries the
        // CSeq number of the INVITE it confirms.
        m_stack->layer()->sendStateless(
            m_dialog.makeAck(m_invite.cseq()->number, m_stack->contact(), m_stack->settings().userAgent));
        m_state = State::Confirmed;
        // Has to precede armSessionTimer(), which reads the interval and the refresher set here.
        applySessionTimer(r, true);
        armSessionTimer();
        emitEvent(CallEvent::Kind::Confirmed, CallEvent::Originator::Local);
        return;
    }
    if (code == 401 || code == 407) {
        QString error;
        // A false return ends the call with the reason in error; otherwise the INVITE goes again
        // with the new credentials.
        if (m_auth.onChallenge(r, &error)) {
            sendInvite();
            return;
        }
        finish(CallEvent::Kind::Failed, CallEvent::Originator::Remote, code,
               r.reasonPhrase() + QStringLiteral(": ") + error);
        return;
    } else if (code == 422 && !m_retried422) {
        bool ok = false;
        // Cuts off parameters before the conversion: "120;x=y" gives 120. The retry is made once;
        // a second 422, or one without a usable Min-SE, fails the call below.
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

// The transaction itself failed, without a final response to handle. When the transport is down,
// that is given as the reason instead.
void Call::onInviteFailed(int code, const QString &reason) {
    if (m_state == State::Ended)
        return;
    const bool connected = m_stack->transport()->isConnected();
    finish(CallEvent::Kind::Failed, CallEvent::Originator::System, code,
           connected ? reason : QStringLiteral("Connection Error"));
}

// Sent at most once, and only while the INVITE transaction is still open. The URI, Route, To,
// From, Call-ID and CSeq number are copied from the INVITE and its branch is reused, because the
// server finds the request to cancel by them.
void Call::sendCancel() {
    if (m_cancelSent || !m_inviteTx || m_inviteTx->isTerminated())
        return;
    m_cancelSent = true;
    m_cancelPending = false;
    const SipMessage &inv = m_inviteTx->request();
    SipMessage c = SipMessage::request(QStringLiteral("CANCEL"), inv.requestUri());
    for (const QString &route : inv.headers(QStringLiteral("Route")))
        c.addHeader(QStringLiteral("Route"), route);
    c.addHeader(QStringLiteral("Max-Forwards"), QStringLiteral("70"));
    c.addHeader(QStringLiteral("To"), inv.header(QStringLiteral("To")));
    c.addHeader(QStringLiteral("From"), inv.header(QStringLiteral("From")));
    c.addHeader(QStringLiteral("Call-ID"), inv.callId());
    c.addHeader(QStringLiteral("CSeq"), QStringLiteral("%1 CANCEL").arg(inv.cseq()->number));
    // The code given to hangup(): 486 becomes "SIP ;cause=486". Without a code there is no Reason
    // header.
    if (m_cancelCause)
        c.addHeader(QStringLiteral("Reason"), QStringLiteral("SIP ;cause=%1").arg(*m_cancelCause));
    if (!m_stack->settings().userAgent.isEmpty())
        c.addHeader(QStringLiteral("User-Agent"), m_stack->settings().userAgent);
    ClientTransaction *t = m_stack->layer()->sendRequest(c, m_inviteTx->branch());
    ++m_busyTransactions;
    // Waits for destruction rather than for a response, so a CANCEL that gets no answer also
    // releases its hold on the call.
    connect(t, &QObject::destroyed, this, [this] {
        --m_busyTransactions;
        releaseWhenIdle();
    });
}

// Closes a session we do not want: one answered after our hang-up or by a second fork. It works on
// a dialog of its own, since m_dialog may describe the fork we are talking to.
void Call::ackAndBye(const SipMessage &response) {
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

// ---- incoming ----

void Call::startIncoming(ServerTransaction *t) {
    m_serverTx = t;
    m_invite = t->request();
    // An unreadable From leaves the remote fields empty and the call goes on. For other schemes,
    // such as tel, the user stays empty while the whole URI is kept.
    if (const auto from = m_invite.from()) {
        m_remoteUri = from->uri().toString();
        m_remoteUser = from->uri().isSip() ? from->uri().user() : QString();
        m_remoteDisplay = from->displayName();
    }
    m_localTag = randomToken();
    // The same local tag goes into the 180, the 200 and the refusals, so that the caller sees them
    // as one dialog.
    m_dialog = Dialog::fromUas(m_invite, m_localTag);
    m_haveDialog = true;
    m_peerAllow = m_invite.header(QStringLiteral("Allow"));
    // Done while ringing already, because the 200 repeats the outcome in addSessionTimerHeaders().
    applySessionTimer(m_invite, false);
    connect(t, &ServerTransaction::cancelled, this, &Call::onCancelled);
    // Stops the caller from repeating the INVITE while we prepare the rest.
    t->respond(100, QStringLiteral("Trying"));
    // Set before Initiated, so a handler can already answer or reject. In that case the 180 below
    // is skipped, as it must not follow a final response.
    m_state = State::Ringing;
    emitInitiated();
    if (m_state != State::Ringing)
        return;
    SipMessage ringing = makeResponse(m_invite, 180, QStringLiteral("Ringing"), m_localTag);
    ringing.addHeader(QStringLiteral("Contact"), m_stack->contact());
    t->respond(ringing);
    emitEvent(CallEvent::Kind::Progress, CallEvent::Originator::Local, 180, QStringLiteral("Ringing"));
}

// Shared by prepareAnswer(), which passes no microphone, and answer(). The handlers look at the
// state when a signal comes, so one session serves both the ringing and the answered phase.
bool Call::makeAnswerMedia(media::MediaStreamPtr microphone) {
    m_media = m_stack->media()->createSession(std::move(microphone), mediaConfig());
    if (!m_media)
        return false;
    connect(m_media.get(), &media::MediaSession::localDescriptionReady, this, [this](const QString &sdp) {
        // A description finished while still ringing is not sent; answer() fetches it from the
        // session later.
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
        // The caller still waits for a final response to its INVITE, so it gets one before the
        // call ends here.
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

// Leaves m_media empty and the call ringing, so that answer() builds a new session from the start.
void Call::dropPreparedMedia() {
    m_mediaPrepared = false;
    if (!m_media)
        return;
    m_media->close();
    // It may be the sender of the signal being handled.
    m_media.release()->deleteLater();
}

bool Call::prepareAnswer() {
    // Refused for an INVITE without a body, which has no offer to prepare an answer to, and when a
    // session exists already.
    if (m_direction != Direction::Incoming || m_state != State::Ringing || !m_stack->media() || m_media ||
        m_invite.body().isEmpty())
        return false;
    if (!makeAnswerMedia(nullptr))
        return false;
    // Set before preparing starts: if that fails at once, the failure handler clears the flag
    // again.
    m_mediaPrepared = true;
    m_media->prepareAnswer(QString::fromUtf8(m_invite.body()));
    // The failure handler may have dropped the session during the call above; false tells the
    // caller so.
    return m_media != nullptr;
}

// True means that answering has begun, not that the 200 is out: a failure after that arrives as an
// event.
bool Call::answer(media::MediaStreamPtr microphone) {
    if (m_direction != Direction::Incoming || m_state != State::Ringing || !m_stack->media())
        return false;
    if (m_mediaPrepared) {
        m_mediaPrepared = false;
        // The state changes before the session is touched, because localDescriptionReady sends the
        // 200 only in Answering. If that signal comes during sendPreparedAnswer(), the state is
        // Accepted afterwards and the test below prevents a second 200.
        m_state = State::Answering;
        m_media->sendPreparedAnswer(std::move(microphone));
        // Gathered while ringing: the 200 goes at once; otherwise localDescriptionReady sends it.
        if (m_state == State::Answering && !m_media->localDescription().isEmpty())
            sendAnswer(m_media->localDescription());
        return true;
    }
    if (!makeAnswerMedia(std::move(microphone)))
        return false;
    // Moved on before the offer or answer is started, so that a description ready at once is sent.
    m_state = State::Answering;
    if (m_invite.body().isEmpty())
        m_media->createOffer(); // offer in our 2xx, answer in the ACK
    else
        m_media->createAnswer(QString::fromUtf8(m_invite.body()));
    return true;
}

void Call::sendAnswer(const QString &sdp) {
    // Without the server transaction there is nothing left to carry the 200, so the call ends
    // instead.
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
    // Started before the event: if the handler hangs up, its BYE waits for the ACK and relies on
    // this timer.
    m_ackTimer.start(m_stack->layer()->timers().timeoutMs());
    emitEvent(CallEvent::Kind::Accepted, CallEvent::Originator::Local, 200, QStringLiteral("OK"));
    // The handler may have ended the call, and finish() has then closed the media whose stream
    // would be reported.
    if (m_state == State::Ended)
        return;
    emitEvent(CallEvent::Kind::Stream, CallEvent::Originator::Local, 0, {}, m_media->localStream());
}

void Call::onCancelled() {
    // A CANCEL that crosses our 200 comes too late; the caller then has to end the call with a
    // BYE.
    if (m_state != State::Ringing && m_state != State::Answering)
        return;
    if (m_serverTx)
        m_serverTx->respond(487, reasonPhrase(487), m_localTag);
    finish(CallEvent::Kind::Failed, CallEvent::Originator::Remote, 487, QStringLiteral("Canceled"));
}

// Confirms an answered call or releases a BYE that was held back for this ACK. Repeated ACKs in
// Confirmed match neither case and are ignored.
void Call::onAck(const SipMessage &ack) {
    if (m_state == State::Accepted) {
        m_ackTimer.stop();
        // The INVITE had no offer, so our 200 carried it and the answer comes in this ACK.
        if (m_invite.body().isEmpty() && !ack.body().isEmpty())
            m_media->setRemoteAnswer(QString::fromUtf8(ack.body()));
        if (m_state != State::Accepted)
            return;
        m_state = State::Confirmed;
        armSessionTimer();
        emitEvent(CallEvent::Kind::Confirmed, CallEvent::Originator::Remote);
    } else if (m_state == State::Ended && m_byePending) {
        // Cleared first, so that neither a repeated ACK nor the timer sends a second BYE.
        m_byePending = false;
        m_ackTimer.stop();
        sendBye();
        releaseWhenIdle();
    }
}

// ---- both ----

void Call::hangup(std::optional<int> statusCode) {
    // What has to be sent depends on how far the call got: nothing, a CANCEL, a refusal or a BYE.
    // In each case finish() reports the end at once, while the signalling completes behind it.
    switch (m_state) {
    case State::Ended:
        return;
    case State::Preparing:
        finish(CallEvent::Kind::Failed, CallEvent::Originator::Local, 0, QStringLiteral("Canceled"));
        return;
    case State::Calling:
        // Stored because the CANCEL may go out later, from onInviteResponse().
        m_cancelCause = statusCode;
        if (m_inviteTx && m_inviteTx->gotProvisional())
            sendCancel();
        else
            m_cancelPending = true; // RFC 3261 §9.1: wait for a provisional response
        // The open INVITE transaction keeps the call alive after this, so the provisional response
        // or a racing 2xx still reaches it.
        finish(CallEvent::Kind::Failed, CallEvent::Originator::Local, 0, QStringLiteral("Canceled"));
        return;
    case State::Ringing:
    case State::Answering: {
        // Only a code from 300 to 699 can refuse an INVITE: 486 is used as given, while 200 or no
        // code at all becomes 480.
        int code = statusCode.value_or(480);
        if (code < 300 || code > 699)
            code = 480;
        if (m_serverTx)
            m_serverTx->respond(code, reasonPhrase(code), m_localTag);
        finish(CallEvent::Kind::Failed, CallEvent::Originator::Local, code, QStringLiteral("Rejected"));
        return;
    }
    case State::Accepted:
        if (m_direction == Direction::Incoming) {
            // Set before finish(), which then leaves the ACK timer running and does not release
            // the call.
            m_byePending = true; // §15: not before the ACK of our 2xx
            finish(CallEvent::Kind::Ended, CallEvent::Originator::Local, 0, QStringLiteral("Terminated"));
            return;
        }
        [[fallthrough]];
    case State::Confirmed:
        sendBye();
        finish(CallEvent::Kind::Ended, CallEvent::Originator::Local, 0, QStringLiteral("Terminated"));
        return;
    }
}

void Call::mute() {
    // Does nothing when already muted, so events mark real changes. Media that is only prepared
    // belongs to a call not yet answered and cannot be muted.
    if (!m_media || m_mediaPrepared || m_state == State::Ended || m_media->isMuted())
        return;
    m_media->setMuted(true);
    emitEvent(CallEvent::Kind::Muted, CallEvent::Originator::Local);
}

void Call::unmute() {
    if (!m_media || m_mediaPrepared || m_state == State::Ended || !m_media->isMuted())
        return;
    m_media->setMuted(false);
    emitEvent(CallEvent::Kind::Unmuted, CallEvent::Originator::Local);
}

void Call::sendBye() {
    // Without a dialog or the peer's tag there is nobody to address the BYE to. Nothing is sent or
    // counted then, so callers do not wait for it.
    if (!m_haveDialog || m_dialog.remoteTag.isEmpty())
        return;
    ClientTransaction *t = m_stack->layer()->sendRequest(
        m_dialog.makeRequest(QStringLiteral("BYE"), m_stack->contact(), m_stack->settings().userAgent));
    ++m_busyTransactions;
    connect(t, &QObject::destroyed, this, [this] {
        --m_busyTransactions;
        releaseWhenIdle();
    });
}

void Call::mediaLost(const QString &reason) {
    // Further failures in the grace period neither extend it nor replace the first reason.
    if (m_mediaLoss.isActive())
        return;
    m_mediaLossReason = reason;
    m_mediaLoss.start(mediaLossGraceMs);
}

// Refreshes the session. We send the request, so refresher=uac names us.
void Call::sendInDialog(const QString &method) {
    SipMessage req = m_dialog.makeRequest(method, m_stack->contact(), m_stack->settings().userAgent);
    req.addHeader(QStringLiteral("Supported"), QStringLiteral("timer"));
    req.addHeader(QStringLiteral("Session-Expires"),
                  QStringLiteral("%1;refresher=uac").arg(m_sessionInterval));
    // A re-INVITE needs SDP and repeats the current description; an UPDATE refreshes without a
    // body.
    if (method == u"INVITE" && m_media)
        req.setBody(m_media->localDescription().toUtf8(), QStringLiteral("application/sdp"));
    // Taken now for the ACK, because a later request in the dialog may change localCSeq before the
    // response comes.
    const quint32 cseq = m_dialog.localCSeq;
    ClientTransaction *t = m_stack->layer()->sendRequest(req);
    connect(t, &ClientTransaction::responseReceived, this, [this, method, cseq](const SipMessage &r) {
        const int code = r.statusCode();
        // Provisional responses do not matter here, and once the call has ended there is no
        // session left to refresh.
        if (code < 200 || m_state != State::Confirmed)
            return;
        if (method == u"INVITE" && code < 300)
            m_stack->layer()->sendStateless(
                m_dialog.makeAck(cseq, m_stack->contact(), m_stack->settings().userAgent));
        if (code < 300) {
            applySessionTimer(r, true);
        } else if (code == 481 || code == 408) {
            // The peer no longer knows the dialog or does not answer, so the call ends without a
            // BYE.
            finish(CallEvent::Kind::Ended, CallEvent::Originator::Remote, code, r.reasonPhrase());
            return;
        } else if (code == 422) {
            const int minSe = r.header(QStringLiteral("Min-SE")).section(u';', 0, 0).trimmed().toInt();
            // Repeats only with a larger interval, so the same request is not refused over and
            // over: with 90 in use, a Min-SE of 120 sends 120.
            if (minSe > m_sessionInterval) {
                m_sessionInterval = minSe;
                sendInDialog(method);
                return;
            }
        }
        // Other errors leave the call standing, and the next refresh is tried after another
        // period.
        armSessionTimer();
    });
}

void Call::handleInDialog(ServerTransaction *t) {
    const SipMessage &req = t->request();
    const QString method = req.method();
    // A request without a readable CSeq counts as 0 and is refused once a higher number was seen.
    const quint32 cseq = req.cseq() ? req.cseq()->number : 0;
    // Lower numbers are out of order: after 5, a 4 gets 500, while another 5 passes.
    if (m_dialog.hasRemoteCSeq && cseq < m_dialog.remoteCSeq) {
        t->respond(500, reasonPhrase(500));
        return;
    }
    m_dialog.remoteCSeq = cseq;
    m_dialog.hasRemoteCSeq = true;
    // Handled before the test for Ended, so when both sides hang up together the peer's BYE still
    // gets its 200.
    if (method == u"BYE") {
        t->respond(200, QStringLiteral("OK"));
        if (m_state != State::Ended)
            finish(CallEvent::Kind::Ended, CallEvent::Originator::Remote, 0, QStringLiteral("BYE"));
        return;
    }
    if (m_state == State::Ended) {
        t->respond(481, QStringLiteral("Call/Transaction Does Not Exist"));
        return;
    }
    if (method == u"INVITE" || method == u"UPDATE") {
        // Comes before the response is built, as its headers state the interval and refresher
        // chosen here.
        applySessionTimer(req, false);
        SipMessage ok = makeResponse(req, 200, QStringLiteral("OK"));
        ok.addHeader(QStringLiteral("Contact"), m_stack->contact());
        ok.addHeader(QStringLiteral("Supported"), QStringLiteral("timer"));
        addSessionTimerHeaders(ok);
        // The current SDP answers a re-offer; an UPDATE without a body gets none.
        if (m_media && !m_mediaPrepared && (method == u"INVITE" || !req.body().isEmpty()))
            ok.setBody(m_media->localDescription().toUtf8(), QStringLiteral("application/sdp"));
        t->respond(ok);
        // The peer's request counts as a refresh, so the period starts again.
        if (m_state == State::Confirmed)
            armSessionTimer();
        return;
    }
    if (method == u"OPTIONS" || method == u"INFO") {
        t->respond(200, QStringLiteral("OK"));
        return;
    }
    if (method == u"REFER") {
        // Call transfer is not supported; the call itself goes on.
        t->respond(603, QStringLiteral("Declined"));
        return;
    }
    SipMessage r = makeResponse(req, 405, QStringLiteral("Method Not Allowed"));
    r.addHeader(QStringLiteral("Allow"), kAllow);
    t->respond(r);
}

// Handles a further 2xx to an INVITE already answered. The known remote tag means that our ACK was
// lost, so it is sent again; another tag is a different fork.
void Call::onStrayResponse(const SipMessage &response) {
    const auto cseq = response.cseq();
    if (!cseq || cseq->method != u"INVITE" || response.statusCode() < 200 || response.statusCode() >= 300)
        return;
    const auto to = response.to();
    if (m_haveDialog && to && to->tag() == m_dialog.remoteTag && m_state == State::Confirmed) {
        m_stack->layer()->sendStateless(
            m_dialog.makeAck(cseq->number, m_stack->contact(), m_stack->settings().userAgent));
        return;
    }
    ackAndBye(response); // a second fork answered too: we keep only the first
}

void Call::connectionLost() {
    // No ACK can come over a lost connection. Clearing this first lets finish() stop the ACK timer
    // and not hold the call for it.
    m_byePending = false;
    finish(CallEvent::Kind::Failed, CallEvent::Originator::System, 0, QStringLiteral("Connection Error"));
}

// RFC 4028: who refreshes, and how often. `weAreUac` says whose request the message answers.
void Call::applySessionTimer(const SipMessage &m, bool weAreUac) {
    const UserAgentSettings &s = m_stack->settings();
    QString refresher;
    const int value = sessionExpiresValue(m, &refresher);
    if (weAreUac) {
        // a 2xx to our request: no Session-Expires means no timer
        m_sessionInterval = value;
        // A 2xx that names no refresher leaves the refreshing to us, the side that sent the
        // request.
        m_weRefresh = refresher != u"uas";
        return;
    }
    // The peer asked for no timer, so we use our own interval and do the refreshing ourselves.
    if (value <= 0) {
        m_sessionInterval = s.sessionExpires;
        m_weRefresh = true;
        return;
    }
    // A shorter request is raised to our minimum: 60 asked with a minimum of 90 gives 90.
    m_sessionInterval = std::max(value, s.minSessionExpires);
    // In a request from the peer, "uas" is us and "uac" the peer. If it leaves the choice open,
    // the peer refreshes when it supports timers; otherwise we have to.
    if (refresher == u"uas")
        m_weRefresh = true;
    else if (refresher == u"uac")
        m_weRefresh = false;
    else
        m_weRefresh = !lists(m.header(QStringLiteral("Supported")), QStringLiteral("timer"));
}

// Used in responses we send, so "uas" names us. Require is added only when the peer has to
// refresh, since it must then understand the timer.
void Call::addSessionTimerHeaders(SipMessage &m) const {
    if (m_sessionInterval <= 0)
        return;
    m.addHeader(QStringLiteral("Session-Expires"), QStringLiteral("%1;refresher=%2")
                                                       .arg(m_sessionInterval)
                                                       .arg(QLatin1String(m_weRefresh ? "uas" : "uac")));
    if (!m_weRefresh)
        m.addHeader(QStringLiteral("Require"), QStringLiteral("timer"));
}

void Call::armSessionTimer() {
    // Also stops a timer left from before, for example when the last refresh response turned
    // session timers off.
    if (m_sessionInterval <= 0 || m_state != State::Confirmed) {
        m_sessionTimer.stop();
        return;
    }
    const int ms = m_sessionInterval * 1000;
    // We refresh at half time; for the peer we wait until shortly before the end, by 32 seconds or
    // a third of the interval, whichever is less. With 1800 that is 900 or 1768 seconds, with 90
    // it is 45 or 60.
    m_sessionTimer.start(m_weRefresh ? ms / 2 : ms - std::min(32000, ms / 3));
}

} // namespace marvik::sip
