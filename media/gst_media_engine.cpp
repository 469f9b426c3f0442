/*
 * Connects the call engine to GStreamer: it warms the library up, tests the microphone and makes
 * the media session of each call. The options fixed at construction decide which source is opened
 * and whether echo cancellation is wanted. openMicrophone waits for the warm-up, probes a source
 * and passes on an AudioStream, which the caller then gives to createSession.
 */
#include "media/gst_media_engine.h"

#include "media/audio_devices.h"
#include "media/audio_stream.h"
#include "media/gst_media_session.h"
#include "media/media_warm_up.h"
#include "media/microphone_probe.h"
#include "media/sdp_text.h"

#include <QPointer>

namespace marvik::media {

// Surrounding blanks and case do not matter: " Test " selects the tone, while an empty or misspelt
// value gives the system devices.
GstMediaEngine::Devices GstMediaEngine::devicesFromSetting(const QString &value) {
    return value.trimmed().compare(QLatin1String("test"), Qt::CaseInsensitive) == 0 ? Devices::TestTone
                                                                                    : Devices::System;
}

GstMediaEngine::GstMediaEngine() : GstMediaEngine(Options{}) {}

// GStreamer starts with prepare() (after sign-in) or the first call rather than with the engine: a
// program that never signs in does not hold its registry and plugins.
GstMediaEngine::GstMediaEngine(Options options) : m_options(std::move(options)) {}

bool GstMediaEngine::usesSystemDevices() const {
    return m_options.devices == Devices::System && m_options.sourceDescription.isEmpty();
}

void GstMediaEngine::prepare() {
    warm_up::start(usesSystemDevices());
}

// Looks at the text alone and builds no pipeline, so an offer can be judged before a session
// exists.
bool GstMediaEngine::canAnswer(const QString &offer) const {
    const sdp::Prepared prepared = sdp::prepareRemote(offer);
    return prepared.error.isEmpty() && sdp::chooseCodec(prepared.sdp).has_value();
}

void GstMediaEngine::openMicrophone(QObject *context, MicrophoneResult done) {
    // The check waits for the warm-up on the UI thread's turn, never by blocking it.
    warm_up::whenReady(
        context,
        [options = m_options, context, done = std::move(done)]() mutable {
            probeMicrophone(options, context, std::move(done));
        },
        usesSystemDevices());
}

void GstMediaEngine::probeMicrophone(const Options &options, QObject *context, MicrophoneResult done) {
    AudioStream::SourceFactory factory;
    if (!options.sourceDescription.isEmpty())
        factory = [d = options.sourceDescription] { return devices::describedSource(d); };
    else if (options.devices == Devices::TestTone)
        factory = [f = options.toneFrequency] { return devices::toneSource(f); };
    else
        factory = [] { return devices::systemSource(); };

    // The stream keeps the factory, not the probed element: the session makes a fresh source each
    // time it links its sender. A described source comes first, ahead of the choice of devices.
    auto stream = std::make_shared<AudioStream>(QStringLiteral("microphone"), factory);
    MicrophoneProbe::start(
        stream->makeSource(), options.microphoneTimeoutMs,
        [guard = QPointer<QObject>(context), done = std::move(done), stream](const QString &error) {
            // The probe may end after its context was destroyed; then done is not called.
            if (!guard)
                return;
            if (error.isEmpty())
                done(stream, {});
            else
                done(nullptr, error);
        });
}

std::unique_ptr<MediaSession> GstMediaEngine::createSession(MediaStreamPtr microphone,
                                                            const MediaConfig &config) {
    GstMediaSession::Devices devices;
    devices.countingSink = m_options.devices == Devices::TestTone;
    // Echo cancellation makes sense where a real microphone can hear a real output, so a tone or a
    // described source goes without it. A null microphone stays null through the cast below, and
    // the session then sends silence.
    devices.echoCancellation = m_options.echoCancellation && usesSystemDevices();
    return std::make_unique<GstMediaSession>(std::dynamic_pointer_cast<AudioStream>(microphone), config,
                                             devices);
}

} // namespace marvik::media
