#pragma once

#include "media/gst_media_engine.h"
#include "media/gst_media_session.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTest>

// The media engine on the test tone, keeping hold of the sessions it makes so that a suite can
// listen to what its calls receive. Header only: the suites that use it link marvik_media.
class ListeningEngine : public marvik::media::MediaEngine {
public:
    explicit ListeningEngine(double tone) : m_inner(options(tone)) {}

    void openMicrophone(QObject *context, MicrophoneResult done) override {
        m_inner.openMicrophone(context, std::move(done));
    }
    std::unique_ptr<marvik::media::MediaSession>
    createSession(marvik::media::MediaStreamPtr microphone,
                  const marvik::media::MediaConfig &config) override {
        auto session = m_inner.createSession(std::move(microphone), config);
        sessions << qobject_cast<marvik::media::GstMediaSession *>(session.get());
        return session;
    }

    // The tone as a microphone, waited for on the event loop; null when it never opens.
    marvik::media::MediaStreamPtr microphone() {
        marvik::media::MediaStreamPtr stream;
        QObject context;
        bool done = false;
        openMicrophone(&context, [&](marvik::media::MediaStreamPtr s, const QString &) {
            stream = std::move(s);
            done = true;
        });
        return QTest::qWaitFor([&] { return done; }, 10000) ? stream : nullptr;
    }

    // The latest session decodes the peer's audio, and it is not silence.
    bool hears() const {
        const auto *s = sessions.isEmpty() ? nullptr : sessions.last().data();
        return s && s->receivedBuffers() > 20 && s->receivedLevel() > -30;
    }

    QList<QPointer<marvik::media::GstMediaSession>> sessions;

private:
    static marvik::media::GstMediaEngine::Options options(double tone) {
        marvik::media::GstMediaEngine::Options o;
        o.devices = marvik::media::GstMediaEngine::Devices::TestTone;
        o.toneFrequency = tone;
        return o;
    }

    marvik::media::GstMediaEngine m_inner;
};
