/*
 * Keeps a confirmed call alive with session refreshes and ends it when they stop.
 * applySessionTimer stores the interval and who refreshes, addSessionTimerHeaders puts them in our
 * responses, and armSessionTimer turns them into running timers. When m_sessionTimer fires,
 * onSessionTimer either sends a refresh or, if that was the peer's task, ends the call. A refresh
 * that succeeds goes back through applySessionTimer and armSessionTimer, which starts the next
 * round.
 */
#include "sip/session/call.h"

#include "sip/session/call_text.h"
#include "sip/sip_stack.h"

namespace marvik::sip {

using namespace call_text;

void Call::onSessionTimer() {
    if (m_state != State::Confirmed)
        return;
    // UPDATE is preferred when the peer's Allow lists it, since it needs neither SDP nor an ACK;
    // otherwise a re-INVITE does the refresh.
    if (m_weRefresh) {
        sendRefresh(lists(m_peerAllow, QStringLiteral("UPDATE")) ? QStringLiteral("UPDATE")
                                                                 : QStringLiteral("INVITE"));
        return;
    }
    endSession(QStringLiteral("Session Timer Expired"));
}

// RFC 4028 §10: a refresh that times out or finds no dialog ends the session with a BYE; so does
// an interval that passes without a refresh going through.
void Call::endSession(const QString &reason) {
    // A refresh can fail after the call has ended by other means; then no BYE may follow and no
    // second end be reported.
    if (m_state != State::Confirmed)
        return;
    sendBye();
    finish(CallEvent::Kind::Ended, CallEvent::Originator::System, 408, reason);
}

void Call::sendRefresh(const QString &method) {
    SipMessage req = m_dialog.makeRequest(method, m_stack->contact(), m_stack->settings().userAgent);
    req.addHeader(QStringLiteral("Supported"), QStringLiteral("timer"));
    req.addHeader(QStringLiteral("Session-Expires"),
                  QStringLiteral("%1;refresher=uac").arg(m_sessionInterval));
    if (method == u"INVITE" && m_media)
        req.setBody(m_media->localDescription().toUtf8(), QStringLiteral("application/sdp"));
    // Kept by value because later requests move localCSeq on, while the ACK must carry the number
    // of this re-INVITE.
    const quint32 cseq = m_dialog.localCSeq;
    ClientTransaction *t = m_stack->layer()->sendRequest(req);
    connect(t, &ClientTransaction::failed, this,
            [this] { endSession(QStringLiteral("Session Refresh Failed")); });
    connect(t, &ClientTransaction::responseReceived, this, [this, method, cseq](const SipMessage &r) {
        const int code = r.statusCode();
        if (code < 200 || m_state != State::Confirmed)
            return;
        // The ACK is due for any 2xx to a re-INVITE, so it goes before the timer work.
        if (method == u"INVITE" && code < 300)
            m_stack->layer()->sendStateless(
                m_dialog.makeAck(cseq, m_stack->contact(), m_stack->settings().userAgent));
        if (code < 300) {
            applySessionTimer(r, true);
            armSessionTimer();
            return;
        }
        if (code == 481 || code == 408) {
            endSession(QStringLiteral("Session Refresh Failed"));
            return;
        }
        if (code == 422) {
            const int minSe = r.header(QStringLiteral("Min-SE")).section(u';', 0, 0).trimmed().toInt();
            // Resent only for a strictly larger minimum: with an interval of 1800, a Min-SE of
            // 3600 is tried at once, while 1800 or less would repeat the same request and waits
            // for the later retry.
            if (minSe > m_sessionInterval) {
                m_sessionInterval = minSe;
                sendRefresh(method);
                return;
            }
        }
        // Another failure: try again within what is left of the interval.
        m_sessionTimer.start(std::max(1000, int(m_sessionExpiry.remainingTime() / 2)));
    });
}

// RFC 4028: who refreshes, and how often. `weAreUac` says whose request the message answers.
void Call::applySessionTimer(const SipMessage &m, bool weAreUac) {
    const UserAgentSettings &s = m_stack->settings();
    QString refresher;
    const int value = sessionExpiresValue(m, &refresher);
    if (weAreUac) {
        // a 2xx to our request: no Session-Expires means no timer
        m_sessionInterval = value;
        // When the peer names no refresher, the task stays with us.
        m_weRefresh = refresher != u"uas";
        return;
    }
    // The peer asked for no timer, so our own setting applies and we do the refreshing.
    if (value <= 0) {
        m_sessionInterval = s.sessionExpires;
        m_weRefresh = true;
        return;
    }
    // The peer's value is raised to our minimum: 60 with a minimum of 90 becomes 90. Here we are
    // the side that answers, so "uas" means us and "uac" the peer; with neither named, we refresh
    // only if the peer does not support the timer.
    m_sessionInterval = std::max(value, s.minSessionExpires);
    if (refresher == u"uas")
        m_weRefresh = true;
    else if (refresher == u"uac")
        m_weRefresh = false;
    else
        m_weRefresh = !lists(m.header(QStringLiteral("Supported")), QStringLiteral("timer"));
}

void Call::addSessionTimerHeaders(SipMessage &m) const {
    if (m_sessionInterval <= 0)
        return;
    m.addHeader(QStringLiteral("Session-Expires"), QStringLiteral("%1;refresher=%2")
                                                       .arg(m_sessionInterval)
                                                       .arg(QLatin1String(m_weRefresh ? "uas" : "uac")));
    // If the peer is to refresh, it must understand the extension, hence Require.
    if (!m_weRefresh)
        m.addHeader(QStringLiteral("Require"), QStringLiteral("timer"));
}

void Call::armSessionTimer() {
    if (m_sessionInterval <= 0 || m_state != State::Confirmed) {
        m_sessionTimer.stop();
        m_sessionExpiry.stop();
        return;
    }
    const int ms = m_sessionInterval * 1000;
    // At 1800 seconds we refresh after 900. If the peer refreshes, we give up shortly before the
    // end, after 1768 seconds; at 60 seconds the margin is a third, so after 40.
    m_sessionTimer.start(m_weRefresh ? ms / 2 : ms - std::min(32000, ms / 3));
    // Runs for the whole interval beside our refresh timer; what remains of it sets the delay of a
    // retry after a failed refresh.
    if (m_weRefresh)
        m_sessionExpiry.start(ms);
    else
        m_sessionExpiry.stop();
}

} // namespace marvik::sip
