#pragma once

#include "sip/session/media_session.h"

namespace marvik::media {

// WebRTC audio on GStreamer: probes the microphone and makes webrtcbin sessions.
class GstMediaEngine : public MediaEngine {
public:
    enum class Devices {
        System,   // the default capture device and the default output
        TestTone, // a live sine tone in, a counting sink out: for machines without sound devices
    };

    struct Options {
        Devices devices = Devices::System;
        double toneFrequency = 440.0;
        // A gst-launch bin used as the microphone instead of the device (one source pad).
        QString sourceDescription;
        // webrtcdsp on the system devices, where the plugin is installed.
        bool echoCancellation = true;
        // A source that gives no audio within this time counts as no microphone.
        int microphoneTimeoutMs = 3000;
    };

    // The setting's value: "test" selects the test tone, anything else the system devices.
    static Devices devicesFromSetting(const QString &value);

    explicit GstMediaEngine(Options options);
    GstMediaEngine();

    void prepare() override;
    bool canAnswer(const QString &offer) const override;
    void openMicrophone(QObject *context, MicrophoneResult done) override;
    std::unique_ptr<MediaSession> createSession(MediaStreamPtr microphone,
                                                const MediaConfig &config) override;

private:
    bool usesSystemDevices() const;
    static void probeMicrophone(const Options &options, QObject *context, MicrophoneResult done);

    const Options m_options;
};

} // namespace marvik::media
