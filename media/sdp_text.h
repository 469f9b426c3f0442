#pragma once

#include <QList>
#include <QString>

#include <optional>

// SDP as SIP peers write and read it (complete, non-trickle), against what webrtcbin
// produces and expects. Pure text work, so it is tested without a pipeline.
namespace marvik::media::sdp {

// The audio codec both sides send with, named as RTP caps name it.
struct AudioCodec {
    QString encoding; // "OPUS", "PCMU" or "PCMA"
    int payload = -1;
    int clockRate = 0;
    int channels = 1;               // as the rtpmap says: 2 for Opus
    int telephoneEventPayload = -1; // RFC 4733 at the codec's clock rate; -1 when the peer has none
    // What the peer's description asks of what we send; 0 where it says nothing.
    int maxAverageBitrate = 0; // Opus: bits per second (RFC 7587)
    int ptimeMs = 0;
    int maxPtimeMs = 0;
};

// One local candidate as webrtcbin reported it ("candidate:..." attribute value).
struct Candidate {
    int mline = 0;
    QString attribute;
};

// The candidate's type ("host", "srflx", "prflx", "relay"); empty when it does not read.
QString candidateType(const QString &attribute);

struct Prepared {
    QString sdp;   // CRLF lines, ready for webrtcbin
    QString error; // empty when usable
};

// Makes a peer's SDP acceptable to webrtcbin: every media section gets an a=mid
// (SIP peers often leave it out; an answer takes the mid of our offer's section in
// the same place) and inherits the session-level ICE and DTLS attributes it lacks.
// Opus's stereo parameters are left out: we send and play one channel. An SDP without a usable
// audio section is an error.
Prepared prepareRemote(const QString &remote, const QString &ourOffer = {});

// The peer's SDP without its ICE candidates (and end-of-candidates), and the candidates taken
// out, each with its media section's index: an answer prepared while the call rings reaches
// the peer only once they are added.
struct HeldCandidates {
    QString sdp;
    QList<Candidate> candidates; // attribute values, "candidate:..."
};
HeldCandidates holdCandidates(const QString &remote);

// The codecs of the peer's audio format list that we can send, in the peer's order, with the
// peer's payload numbers and parameters.
QList<AudioCodec> usableCodecs(const QString &remote);
// The first of them; nullopt when none.
std::optional<AudioCodec> chooseCodec(const QString &remote);

// The direction that answers an offered one (RFC 3264 §6.1): sendonly and recvonly swap.
QString answerDirection(const QString &offered);

// A new offer in an established session, answered from our last description: the transport
// kept, the codec we send kept when offered again (else the first offered that we speak), the
// direction mirrored; the o= version counts up when the answer differs (RFC 3264 §8). An
// offer that changes the transport or holds no codec we speak gets an error.
struct ReofferAnswer {
    QString sdp;
    AudioCodec codec;
    QString direction; // ours, as answered
    QString error;
};
ReofferAnswer answerReoffer(const QString &offer, const QString &ourLast, const QString &peerLast,
                            const AudioCodec &current);

// Our description saying what we send: Opus in mono, so no stereo or sprop-stereo is claimed.
QString withMonoOpus(const QString &local);

// Our complete SDP: the gathered candidates written in, c= and the m= port taken
// from the default candidate, trickle options dropped, encoding names in their
// usual case, telephone-event with its events (RFC 4733: 0-16).
QString completeLocal(const QString &local, const QList<Candidate> &candidates);

// The answer with the peer's telephone-event added when the peer offered it:
// webrtcbin answers with one codec only.
QString withTelephoneEvent(const QString &answer, const AudioCodec &codec);

// The caps webrtcbin takes as codec preferences: our offer (Opus, PCMU, PCMA and
// telephone-event), or, answering, exactly the peer's chosen codec.
QString offerCaps();
QString answerCaps(const AudioCodec &codec);

// The direction attribute of the first audio section ("sendrecv" when none is written).
QString audioDirection(const QString &sdp);

} // namespace marvik::media::sdp
