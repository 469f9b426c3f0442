#pragma once

#include "media_test_peer.h"
#include "sip_call_harness.h"

#include <functional>

// Our user agent on the scripted peer with real WebRTC audio: the far end of its calls is a
// webrtcbin session on loopback whose SDP the test carries over the scripted peer, and may edit.
class RealMediaHarness : public SipCallHarness {
    Q_OBJECT
protected:
    SessionKeepingEngine *m_ours = nullptr;
    std::unique_ptr<MediaTestPeer> m_far;
    int m_cseq = 10;

    // The agent registered with loopback ICE and this media timeout.
    bool startRealAgent(int mediaTimeoutMs = 30000);
    void stopRealAgent();

    // The far end's offer, edited as given, in an INVITE that we answer with our tone; the far
    // end applies our answer. Our 200, or an empty message when the call did not get there.
    marvik::sip::SipMessage callFromFar(const std::function<QString(const QString &)> &edit = {});
    // A new offer in that dialog (re-INVITE, or UPDATE); our final response to it, ACKed.
    marvik::sip::SipMessage reoffer(const marvik::sip::SipMessage &ok, const QString &sdp,
                                    const QString &method = QStringLiteral("INVITE"));
    // The far end's offer as it went into the INVITE.
    QString farOffer() const { return m_farOffer; }

    marvik::media::GstMediaSession *ours() const;
    // Our RTP packets sent in the next ms milliseconds.
    qint64 sentWithin(int ms) const;

private:
    QString m_farOffer;
    PeerRequest m_invite;
};
