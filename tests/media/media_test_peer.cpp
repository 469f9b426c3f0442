/*
 * Sets up one end of a loopback call on a test tone and carries the offer and answer between two
 * such ends. Opening the microphone is asynchronous, so start() runs the event loop until the
 * engine answers and only then builds the session. negotiate() needs two started ends and leaves
 * the answer applied at the offerer.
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

} // namespace

MediaTestPeer::MediaTestPeer(double toneFrequency) : engine(toneOptions(toneFrequency)) {}

bool MediaTestPeer::start(const MediaConfig &config) {
    // The callback writes to locals of start(). The context dies with them, so an answer that
    // comes after the timeout is dropped.
    QObject context;
    bool done = false;
    QString error;
    engine.openMicrophone(&context, [&](MediaStreamPtr stream, const QString &e) {
        done = true;
        microphone = stream;
        error = e;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000) || !microphone) {
        qWarning("microphone: %s", qPrintable(error));
        return false;
    }
    std::unique_ptr<MediaSession> session = engine.createSession(microphone, config);
    m_session.reset(static_cast<GstMediaSession *>(session.release()));
    return true;
}

void MediaTestPeer::close() {
    if (m_session)
        m_session->close();
    m_session.reset();
}

MediaConfig loopbackConfig() {
    MediaConfig config;
    config.localAddresses = {QStringLiteral("127.0.0.1")};
    config.gatherTimeoutMs = 3000;
    return config;
}

Negotiated negotiate(GstMediaSession *offerer, GstMediaSession *answerer) {
    // Both spies exist before the offer is asked for, so neither description can slip by.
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

int threadCount() {
    // Each thread is one directory there; "." and ".." must not count.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}
