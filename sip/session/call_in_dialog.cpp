/*
 * Handles requests that arrive inside an existing call. handleInDialog first checks the CSeq
 * against the dialog, then lets a BYE end the call, and after that splits INVITE and UPDATE by
 * body: without one they go to refreshFromPeer, with one to answerOffer. Both of these read the
 * peer's timer wishes before adding our timer headers, since the headers are built from what
 * applySessionTimer stored.
 */
#include "sip/session/call.h"

#include "sip/session/call_text.h"
#include "sip/sip_stack.h"

namespace marvik::sip {

using namespace call_text;

void Call::handleInDialog(ServerTransaction *t) {
    const SipMessage &req = t->request();
    const QString method = req.method();
    const quint32 cseq = req.cseq() ? req.cseq()->number : 0;
    // Only a lower number is refused: after 7, a request with 6 gets 500, while 7 or 8 goes on. A
    // request without a CSeq counts as 0.
    if (m_dialog.hasRemoteCSeq && cseq < m_dialog.remoteCSeq) {
        t->respond(500, reasonPhrase(500));
        return;
    }
    m_dialog.remoteCSeq = cseq;
    m_dialog.hasRemoteCSeq = true;
    // BYE comes before the Ended check, so a BYE that crosses our own hang-up still gets its 200;
    // finish is then skipped because the call has already reported its end.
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
        if (req.body().isEmpty())
            refreshFromPeer(t);
        else
            answerOffer(t);
        return;
    }
    if (method == u"OPTIONS" || method == u"INFO") {
        t->respond(200, QStringLiteral("OK"));
        return;
    }
    if (method == u"REFER") {
        t->respond(603, QStringLiteral("Declined"));
        return;
    }
    SipMessage r = makeResponse(req, 405, QStringLiteral("Method Not Allowed"));
    r.addHeader(QStringLiteral("Allow"), kAllow);
    t->respond(r);
}

// A re-INVITE or UPDATE without an offer: a session refresh, or (re-INVITE) a request for our
// offer, which is the session as it stands.
void Call::refreshFromPeer(ServerTransaction *t) {
    const SipMessage &req = t->request();
    applySessionTimer(req, false);
    SipMessage ok = makeResponse(req, 200, QStringLiteral("OK"));
    ok.addHeader(QStringLiteral("Contact"), m_stack->contact());
    ok.addHeader(QStringLiteral("Supported"), QStringLiteral("timer"));
    addSessionTimerHeaders(ok);
    // Only a re-INVITE gets a body here, because its 200 must carry an offer when the request had
    // none. An UPDATE without a body is answered without one.
    if (req.method() == u"INVITE" && m_media && !m_mediaPrepared)
        ok.setBody(m_media->localDescription().toUtf8(), QStringLiteral("application/sdp"));
    t->respond(ok);
    if (m_state == State::Confirmed)
        armSessionTimer();
}

// RFC 3264 §8: a new offer is answered from that offer. One that cannot be taken gets 488 and the
// session goes on as it was (RFC 3261 §14.2); so does its session timer.
void Call::answerOffer(ServerTransaction *t) {
    const SipMessage &req = t->request();
    // An offer is taken only in Confirmed with live media; before that the first offer and answer
    // may still be under way.
    if (m_state != State::Confirmed || !m_media || m_mediaPrepared) {
        t->respond(491, QStringLiteral("Request Pending"));
        return;
    }
    const media::Reanswer answer = m_media->answerOffer(QString::fromUtf8(req.body()));
    if (!answer.error.isEmpty()) {
        SipMessage refused = makeResponse(req, 488, reasonPhrase(488));
        refused.addHeader(QStringLiteral("Warning"),
                          QStringLiteral("304 %1 \"%2\"").arg(m_stack->aor().host(), answer.error));
        t->respond(refused);
        return;
    }
    // The timer is read only after the media took the offer, which is how a 488 leaves the
    // interval and refresher unchanged.
    applySessionTimer(req, false);
    SipMessage ok = makeResponse(req, 200, QStringLiteral("OK"));
    ok.addHeader(QStringLiteral("Contact"), m_stack->contact());
    ok.addHeader(QStringLiteral("Supported"), QStringLiteral("timer"));
    addSessionTimerHeaders(ok);
    ok.setBody(answer.sdp.toUtf8(), QStringLiteral("application/sdp"));
    t->respond(ok);
    armSessionTimer();
}

} // namespace marvik::sip
