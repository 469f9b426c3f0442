#pragma once

#include "media/gst_media_engine.h"
#include "media/gst_media_session.h"

#include <memory>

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
