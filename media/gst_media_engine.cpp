#include "media/gst_media_engine.h"

#include "media/audio_devices.h"
#include "media/audio_stream.h"
#include "media/gst_media_session.h"
#include "media/microphone_probe.h"

#include <QPointer>

#include <gst/gst.h>

namespace marvik::media {

GstMediaEngine::Devices GstMediaEngine::devicesFromSetting(const QString &value) {
    return value.trimmed().compare(QLatin1String("test"), Qt::CaseInsensitive) == 0 ? Devices::TestTone
                                                                                    : Devices::System;
}

GstMediaEngine::GstMediaEngine() : GstMediaEngine(Options{}) {}

// GStreamer starts with the first call rather than with the engine: its registry and plugins
// would otherwise be held all day by a program waiting for calls.
GstMediaEngine::GstMediaEngine(Options options) : m_options(std::move(options)) {}

void GstMediaEngine::openMicrophone(QObject *context, MicrophoneResult done) {
    gst_init(nullptr, nullptr);
    AudioStream::SourceFactory factory;
    if (!m_options.sourceDescription.isEmpty())
        factory = [d = m_options.sourceDescription] { return devices::describedSource(d); };
    else if (m_options.devices == Devices::TestTone)
        factory = [f = m_options.toneFrequency] { return devices::toneSource(f); };
    else
        factory = [] { return devices::systemSource(); };

    auto stream = std::make_shared<AudioStream>(QStringLiteral("microphone"), factory);
    MicrophoneProbe::start(
        stream->makeSource(), m_options.microphoneTimeoutMs,
        [guard = QPointer<QObject>(context), done = std::move(done), stream](const QString &error) {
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
    devices.echoCancellation = m_options.echoCancellation && m_options.devices == Devices::System &&
                               m_options.sourceDescription.isEmpty();
    return std::make_unique<GstMediaSession>(std::dynamic_pointer_cast<AudioStream>(microphone), config,
                                             devices);
}

} // namespace marvik::media
