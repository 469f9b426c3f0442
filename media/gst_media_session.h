#pragma once

#include "media/audio_stream.h"
#include "media/sdp_text.h"
#include "sip/session/media_session.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <optional>

typedef struct _GstElement GstElement;
typedef struct _GstPad GstPad;

namespace marvik::media {

// One call's audio on webrtcbin. SDP goes out complete (non-trickle): after ICE
// gathering ends, MediaConfig::gatherAfterHostMs after the first host candidate, or
// after MediaConfig::gatherTimeoutMs, whichever comes first.
class GstMediaSession : public MediaSession {
    Q_OBJECT
public:
    struct Devices {
        bool countingSink = false;     // count and measure the peer's audio instead of playing it
        bool echoCancellation = false; // webrtcdsp, when the plugin is installed
    };

    GstMediaSession(std::shared_ptr<AudioStream> microphone, MediaConfig config, Devices devices,
                    QObject *parent = nullptr);
    ~GstMediaSession() override;

    void createOffer() override;
    void createAnswer(const QString &remoteOffer) override;
    void prepareAnswer(const QString &remoteOffer) override;
    void sendPreparedAnswer(MediaStreamPtr microphone) override;
    void setRemoteAnswer(const QString &remoteAnswer) override;
    QString localDescription() const override;
    Reanswer answerOffer(const QString &offer) override;

    void setMuted(bool muted) override;
    bool isMuted() const override;

    MediaStreamPtr localStream() const override;
    MediaStreamPtr remoteStream() const override;

    void close() override;

    // The peer's audio after decoding: buffers so far, and the level of the latest
    // buffer in dBFS (-100 for digital silence or nothing yet).
    qint64 receivedBuffers() const;
    double receivedLevel() const;
    // Our RTP as the payloader hands it to webrtcbin: packets and their payload bytes so far.
    qint64 sentPackets() const;
    qint64 sentPayloadBytes() const;

    // What GStreamer's threads share with us; they reach us only through it.
    struct Relay;

private:
    enum class Role { None, Offerer, Answerer };
    enum class Step { Idle, Creating, Gathering, AwaitingAnswer, Applying, Stable, Failed };

    void fail(const QString &reason);
    bool startNegotiation(Role role);
    // The peer's offer made ready and the sending transceiver for its codec; empty on failure.
    QString beginAnswer(const QString &remoteOffer);
    bool addTransceiver(const QString &codecCaps);
    // The microphone's chain to webrtcbin for codec; the error, empty when linked.
    QString linkSender(const sdp::AudioCodec &codec);
    bool sendWith(const sdp::AudioCodec &codec); // linkSender, its error failing the session
    void unlinkSender();
    void setCodecPreferences(const QString &codecCaps);
    // Whether we send and whether the peer should: from the directions of the description.
    void followDirection(const QString &ours);
    void checkInbound();
    bool applyRemote(const QString &sdpText);
    void onLocalCreated(void *description, const QString &error);
    void onRemoteApplied(const QString &error);
    void onCandidate(int mline, const QString &candidate);
    void onGatheringComplete();
    void finishGathering();
    void onConnectionChanged();
    void onRemoteAudio();

    std::shared_ptr<AudioStream> m_microphone;
    const MediaConfig m_config;
    std::shared_ptr<Relay> m_relay;
    GstElement *m_pipeline = nullptr;
    GstElement *m_webrtc = nullptr;
    GstElement *m_volume = nullptr;
    GstElement *m_valve = nullptr;
    QList<GstElement *> m_sender; // the microphone's chain up to the payloader
    GstPad *m_sinkPad = nullptr;
    QList<unsigned long> m_handlers;
    QTimer m_gatherTimer;
    Role m_role = Role::None;
    Step m_step = Step::Idle;
    std::optional<sdp::AudioCodec> m_codec;
    QList<sdp::Candidate> m_candidates;
    bool m_hostSeen = false;
    // A prepared answer: the peer's candidates, added once the call is answered.
    QList<sdp::Candidate> m_heldCandidates;
    bool m_prepared = false;
    QString m_localSdp;
    QString m_remoteSdp;     // the peer's last description, as applied
    bool m_sending = true;   // our direction lets us send
    bool m_peerSends = true; // the peer's direction says it sends (not on hold)
    QTimer m_inboundWatch;
    qint64 m_inboundSeen = -1;
    QElapsedTimer m_inboundQuiet; // since the peer's last RTP or RTCP while it should send
    MediaStreamPtr m_remoteStream;
    bool m_muted = false;
    bool m_closed = false;
};

} // namespace marvik::media
