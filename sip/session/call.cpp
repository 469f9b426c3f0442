#include "sip/session/call.h"

#include "sip/session/call_text.h"
#include "sip/sip_stack.h"

namespace marvik::sip {

using namespace call_text;

Call::Call(SipStack *stack, Direction direction, QObject *parent)
    : QObject(parent), m_stack(stack), m_direction(direction) {
    const UserAgentSettings &s = stack->settings();
    m_auth = Authenticator(
        {s.authorizationUser.isEmpty() ? stack->aor().user() : s.authorizationUser, s.password});
    m_ackTimer.setSingleShot(true);
    m_sessionTimer.setSingleShot(true);
    m_sessionExpiry.setSingleShot(true);
    m_mediaLoss.setSingleShot(true);
    connect(&m_mediaLoss, &QTimer::timeout, this, [this] {
        if (m_state != State::Accepted && m_state != State::Confirmed)
            return;
        sendBye();
        finish(CallEvent::Kind::Failed, CallEvent::Originator::Local, 0,
               QStringLiteral("Media Error: ") + m_mediaLossReason);
    });
    connect(&m_ackTimer, &QTimer::timeout, this, [this] {
        if (m_state == State::Accepted) {
            sendBye();
            finish(CallEvent::Kind::Ended, CallEvent::Originator::System, 408, QStringLiteral("No ACK"));
        } else if (m_byePending) {
            m_byePending = false;
            sendBye();
            releaseWhenIdle();
        }
    });
    connect(&m_sessionTimer, &QTimer::timeout, this, &Call::onSessionTimer);
    connect(&m_sessionExpiry, &QTimer::timeout, this,
            [this] { endSession(QStringLiteral("Session Timer Expired")); });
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
    m_state = State::Ended;
    m_sessionTimer.stop();
    m_sessionExpiry.stop();
    m_mediaLoss.stop();
    if (!m_byePending)
        m_ackTimer.stop();
    if (m_media)
        m_media->close();
    emitInitiated();
    emitEvent(kind, originator, code, reason);
    releaseWhenIdle();
}

void Call::releaseWhenIdle() {
    if (m_state != State::Ended || m_busyTransactions > 0 || m_byePending)
        return;
    if (m_inviteTx && !m_inviteTx->isTerminated())
        return; // a 2xx may still race our CANCEL
    m_stack->forget(this);
    deleteLater();
}

media::MediaConfig Call::mediaConfig() const {
    const UserAgentSettings &settings = m_stack->settings();
    media::MediaConfig config;
    config.iceServers = settings.iceServers;
    config.gatherTimeoutMs = settings.iceGatherTimeoutMs;
    config.gatherAfterHostMs = settings.iceGatherAfterHostMs;
    config.localAddresses = settings.iceLocalAddresses;
    config.inboundTimeoutMs = settings.mediaTimeoutMs;
    return config;
}

void Call::hangup(std::optional<int> statusCode) {
    switch (m_state) {
    case State::Ended:
        return;
    case State::Preparing:
        finish(CallEvent::Kind::Failed, CallEvent::Originator::Local, 0, QStringLiteral("Canceled"));
        return;
    case State::Calling:
        m_cancelCause = statusCode;
        if (m_inviteTx && m_inviteTx->gotProvisional())
            sendCancel();
        else
            m_cancelPending = true; // RFC 3261 §9.1: wait for a provisional response
        finish(CallEvent::Kind::Failed, CallEvent::Originator::Local, 0, QStringLiteral("Canceled"));
        return;
    case State::Ringing:
    case State::Answering: {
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
    if (m_mediaLoss.isActive())
        return;
    m_mediaLossReason = reason;
    m_mediaLoss.start(mediaLossGraceMs);
}

void Call::connectionLost() {
    m_byePending = false;
    finish(CallEvent::Kind::Failed, CallEvent::Originator::System, 0, QStringLiteral("Connection Error"));
}

} // namespace marvik::sip
