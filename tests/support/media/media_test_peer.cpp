/*
 * Sets up media sessions on a generated test tone and connects two of them without signalling. A
 * peer's start() opens the tone and builds its session; negotiate() then carries the offer and
 * answer between two sessions. SessionKeepingEngine wraps the real engine and remembers its
 * sessions, so a test can check what the latest one receives.
 */
#include "media_test_peer.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace marvik::media;

namespace {

GstMediaEngine::Options toneOptions(double frequency) {
    GstMediaEngine::Options options;
    options.devices = GstMediaEngine::Devices::TestTone;
    options.toneFrequency = frequency;
    return options;
}

// The engine's tone, opened on the event loop; null when it did not open within 10 s.
MediaStreamPtr openToneOf(MediaEngine &engine) {
    QObject context;
    bool done = false;
    QString error;
    MediaStreamPtr microphone;
    engine.openMicrophone(&context, [&](MediaStreamPtr stream, const QString &e) {
        done = true;
        microphone = stream;
        error = e;
    });
    // After a timeout the logged reason is empty, as the callback has not run.
    if (!QTest::qWaitFor([&] { return done; }, 10000) || !microphone)
        qWarning("microphone: %s", qPrintable(error));
    return microphone;
}

} // namespace

SessionKeepingEngine::SessionKeepingEngine(double toneFrequency) : m_inner(toneOptions(toneFrequency)) {}

void SessionKeepingEngine::openMicrophone(QObject *context, MicrophoneResult done) {
    m_inner.openMicrophone(context, std::move(done));
}

std::unique_ptr<MediaSession> SessionKeepingEngine::createSession(MediaStreamPtr microphone,
                                                                  const MediaConfig &config) {
    auto session = m_inner.createSession(std::move(microphone), config);
    // The caller owns the session; the list only observes it.
    sessions << qobject_cast<GstMediaSession *>(session.get());
    return session;
}

MediaStreamPtr SessionKeepingEngine::openTone() {
    return openToneOf(*this);
}

bool SessionKeepingEngine::hears() const {
    const GstMediaSession *s = sessions.isEmpty() ? nullptr : sessions.last().data();
    // Needs at least 21 buffers as well as a level above -30, so a brief start or a silent stream
    // does not count.
    return s && s->receivedBuffers() > 20 && s->receivedLevel() > -30;
}

MediaTestPeer::MediaTestPeer(double toneFrequency) : engine(toneOptions(toneFrequency)) {}

bool MediaTestPeer::start(const MediaConfig &config) {
    microphone = openToneOf(engine);
    if (!microphone)
        return false;
    std::unique_ptr<MediaSession> session = engine.createSession(microphone, config);
    // The cast is unchecked and relies on this engine making GstMediaSession objects.
    m_session.reset(static_cast<GstMediaSession *>(session.release()));
    return true;
}

void MediaTestPeer::close() {
    // Closed before it is destroyed; a second call finds no session and does nothing.
    if (m_session)
        m_session->close();
    m_session.reset();
}

MediaConfig loopbackConfig() {
    MediaConfig config;
    config.localAddresses = {QStringLiteral("127.0.0.1")};
    // Well below the 10 s that negotiate() waits for each description.
    config.gatherTimeoutMs = 3000;
    return config;
}

// Each step needs the result of the one before. An empty pair means a description did not arrive
// within 10 s. Returning both texts does not mean media flows yet; callers wait for that
// themselves.
Negotiated negotiate(GstMediaSession *offerer, GstMediaSession *answerer) {
    QSignalSpy offered(offerer, &MediaSession::localDescriptionReady);
    QSignalSpy answered(answerer, &MediaSession::localDescriptionReady);
    offerer->createOffer();
    if (!offered.wait(10000))
        return {};
    const QString offer = offered.first().first().toString();
    answerer->createAnswer(offer);
    if (!answered.wait(10000))
        return {};
    const QString answer = answered.first().first().toString();
    offerer->setRemoteAnswer(answer);
    return {offer, answer};
}

// Linux lists one directory per thread of the process here, the main thread included.
int threadCount() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}
