/*
 * Runs the user agent under test with a real media engine against a second WebRTC session in the
 * same process, and carries the SDP between the two inside scripted SIP messages. startRealAgent
 * has to come first, because callFromFar opens its microphone through the engine kept in m_ours.
 * callFromFar in turn stores the INVITE that reoffer copies for later requests in that dialog.
 */
#include "real_media_harness.h"

#include <QSignalSpy>
#include <QTest>

using namespace marvik;

bool RealMediaHarness::startRealAgent(int mediaTimeoutMs) {
    auto engine = std::make_unique<SessionKeepingEngine>(440.0);
    // A borrowed pointer: the engine itself moves into startAgent, so stopRealAgent clears this
    // once the agent has stopped.
    m_ours = engine.get();
    if (!startAgent(std::move(engine)))
        return false;
    sip::UserAgentSettings s = settings();
    s.iceServers = {};
    s.iceLocalAddresses = loopbackConfig().localAddresses;
    s.iceGatherTimeoutMs = 1500;
    s.mediaTimeoutMs = mediaTimeoutMs;
    return restartAgent(s);
}

void RealMediaHarness::stopRealAgent() {
    if (m_far)
        m_far->close();
    m_far.reset();
    stopAgent();
    m_ours = nullptr;
}

sip::SipMessage RealMediaHarness::callFromFar(const std::function<QString(const QString &)> &edit) {
    m_far = std::make_unique<MediaTestPeer>(880.0);
    if (!m_far->start(loopbackConfig()))
        return {};
    QSignalSpy offered(m_far->session(), &media::MediaSession::localDescriptionReady);
    m_far->session()->createOffer();
    if (!offered.wait(10000))
        return {};
    m_farOffer = offered.first().first().toString();
    if (edit)
        m_farOffer = edit(m_farOffer);
    m_invite = PeerRequest();
    // The counter is raised before use and shared with reoffer: the first call is "real-11", and a
    // re-offer after it takes CSeq 12.
    m_invite.callId = QStringLiteral("real-%1").arg(++m_cseq);
    m_invite.body = m_farOffer.toUtf8();
    const sip::SipMessage ok = incomingConfirmed(m_invite, m_ours->openTone());
    if (ok.statusCode() == 200)
        m_far->session()->setRemoteAnswer(QString::fromUtf8(ok.body()));
    return ok;
}

sip::SipMessage RealMediaHarness::reoffer(const sip::SipMessage &ok, const QString &sdp,
                                          const QString &method) {
    PeerRequest r = m_invite;
    r.method = method;
    r.cseq = ++m_cseq;
    r.body = sdp.toUtf8();
    r.bodyOnAnyMethod = true;
    // Counted before sending, so that an earlier response to the same method does not end the
    // wait. A provisional response raises the count too, but its code below 200 keeps the wait
    // going.
    const int before = int(responseCodes(method).size());
    sendInDialog(ok, r);
    if (!QTest::qWaitFor(
            [&] { return responseCodes(method).size() > before && lastResponseCode(method) >= 200; }, 5000))
        return {};
    sip::SipMessage response;
    // The loop runs to the end on purpose: the last match wins, so a final response replaces a
    // provisional one with the same CSeq.
    for (const sip::SipMessage &m : responses())
        if (m.cseq() && m.cseq()->method == method && m.cseq()->number == quint32(r.cseq))
            response = m;
    if (method == u"INVITE") {
        // Copied from r to keep the INVITE's CSeq number, which SIP demands of an ACK.
        PeerRequest ack = r;
        ack.method = QStringLiteral("ACK");
        ack.body.clear();
        sendInDialog(ok, ack);
    }
    return response;
}

media::GstMediaSession *RealMediaHarness::ours() const {
    return m_ours && !m_ours->sessions.isEmpty() ? m_ours->sessions.last().data() : nullptr;
}

// Returns -1 without a session, so that "no call" stays distinct from 0, a session that sent
// nothing.
qint64 RealMediaHarness::sentWithin(int ms) const {
    media::GstMediaSession *session = ours();
    if (!session)
        return -1;
    const qint64 before = session->sentPackets();
    QTest::qWait(ms);
    return session->sentPackets() - before;
}
