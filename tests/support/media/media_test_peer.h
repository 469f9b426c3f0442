#pragma once

#include "media/gst_media_engine.h"
#include "media/gst_media_session.h"

#include <QPointer>

#include <memory>

// Our engine on the test tone, keeping hold of the sessions it makes so that a test can listen to
// them and count what they send.
class SessionKeepingEngine : public marvik::media::MediaEngine {
public:
    explicit SessionKeepingEngine(double toneFrequency = 440.0);

    bool canAnswer(const QString &offer) const override { return m_inner.canAnswer(offer); }
    void openMicrophone(QObject *context, MicrophoneResult done) override;
    std::unique_ptr<marvik::media::MediaSession>
    createSession(marvik::media::MediaStreamPtr microphone,
                  const marvik::media::MediaConfig &config) override;
    // The tone, opened on the event loop; null when it did not open within 10 s.
    marvik::media::MediaStreamPtr openTone();
    // The latest session decodes the peer's audio, and it is not silence.
    bool hears() const;

    QList<QPointer<marvik::media::GstMediaSession>> sessions;

private:
    marvik::media::GstMediaEngine m_inner;
};

// One end of a loopback call: an engine on the test tone and its session.
struct MediaTestPeer {
    explicit MediaTestPeer(double toneFrequency = 440.0);

    // Opens the tone microphone and makes the session (waits on the event loop).
    bool start(const marvik::media::MediaConfig &config);
    marvik::media::GstMediaSession *session() const { return m_session.get(); }
    void close();

    marvik::media::GstMediaEngine engine;
    marvik::media::MediaStreamPtr microphone;

private:
    std::unique_ptr<marvik::media::GstMediaSession> m_session;
};

// ICE on loopback only, so that the test needs no network.
marvik::media::MediaConfig loopbackConfig();

// Offer from `offerer`, answer from `answerer`, answer applied: SIP's order, non-trickle.
// Returns the offer and the answer as they went over the wire; empty on failure.
struct Negotiated {
    QString offer;
    QString answer;
};
Negotiated negotiate(marvik::media::GstMediaSession *offerer, marvik::media::GstMediaSession *answerer);

// This process's threads now (/proc/self/task).
int threadCount();
