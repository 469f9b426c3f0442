#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The seam between a SIP call and its audio. marvik_media implements it on
// webrtcbin; SIP tests use a double that produces and accepts fixed SDP.
// Everything here lives on the UI thread and signals arrive there.
namespace marvik::media {

struct AudioTrackInfo {
    QString id;
    bool enabled = true;
};

// A local or remote stream as the calling engine checks it: its audio tracks.
class MediaStream {
public:
    virtual ~MediaStream() = default;
    virtual QList<AudioTrackInfo> audioTracks() const = 0;
};
using MediaStreamPtr = std::shared_ptr<MediaStream>;

struct MediaConfig {
    QStringList iceServers;     // "stun:host:19302", in order
    int gatherTimeoutMs = 3000; // non-trickle: the SDP waits for gathering, at most this long
    // ... and at most this long after the first host candidate: a STUN server that does not
    // answer costs the call no more than this.
    int gatherAfterHostMs = 500;
    QStringList localAddresses; // ICE host candidates only from these; empty means every interface
    // While the peer should send, this long without its RTP or RTCP ends in failed; 0: never.
    int inboundTimeoutMs = 30000;
};

// Our answer to a new offer of an established session: the SDP, or why the offer cannot be
// taken (the session goes on as it was).
struct Reanswer {
    QString sdp;
    QString error;
};

// One call's WebRTC audio.
class MediaSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Builds our offer; ends in localDescriptionReady or failed.
    virtual void createOffer() = 0;
    // Applies the peer's offer and builds our answer; ends in localDescriptionReady or failed.
    virtual void createAnswer(const QString &remoteOffer) = 0;
    // Answers the peer's offer while the call still rings: the answer is made and gathered
    // (localDescriptionReady or failed), but nothing is sent and the peer's candidates wait, so
    // the peer cannot reach us yet. A session made without a microphone; sendPreparedAnswer
    // brings it.
    virtual void prepareAnswer(const QString &remoteOffer) = 0;
    // The prepared answer goes ahead with this microphone: our audio is sent and ICE starts
    // towards the peer's candidates. A failure ends in failed.
    virtual void sendPreparedAnswer(MediaStreamPtr microphone) = 0;
    // Applies the peer's answer to our offer; an unusable answer ends in failed.
    virtual void setRemoteAnswer(const QString &remoteAnswer) = 0;
    // The SDP we last gave; empty before.
    virtual QString localDescription() const = 0;
    // A new offer of the peer once the session is up (re-INVITE, UPDATE), answered at once from
    // that offer: the direction mirrored, a codec among those offered, our sending following
    // the direction. The transport stays as it is.
    virtual Reanswer answerOffer(const QString &offer) = 0;

    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;

    virtual MediaStreamPtr localStream() const = 0;
    // Null until the peer's audio arrives.
    virtual MediaStreamPtr remoteStream() const = 0;

    // Stops every element and releases the devices; no signal follows.
    virtual void close() = 0;

Q_SIGNALS:
    void localDescriptionReady(const QString &sdp);
    void remoteStreamAdded();
    void failed(const QString &reason);
};

// Opens the microphone and makes one session per call.
class MediaEngine {
public:
    virtual ~MediaEngine() = default;

    // Readies what a call needs (libraries, plugins, keys) off the UI thread, so that the first
    // call starts as fast as the later ones; calls made before it ends wait for it. Idempotent.
    virtual void prepare() {}

    using MicrophoneResult = std::function<void(MediaStreamPtr stream, const QString &error)>;
    // Opens the default input, audio only. Calls back later on the UI thread, never
    // from inside this call and never after `context` is gone; a null stream comes with an error.
    virtual void openMicrophone(QObject *context, MicrophoneResult done) = 0;

    // False when the offer holds no audio we can answer: the call is refused before it rings.
    virtual bool canAnswer(const QString &offer) const = 0;

    // A session sending the given microphone stream.
    virtual std::unique_ptr<MediaSession> createSession(MediaStreamPtr microphone,
                                                        const MediaConfig &config) = 0;
};

} // namespace marvik::media
