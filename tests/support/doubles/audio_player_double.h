#pragma once

#include "platform/audio_player.h"

#include <QList>
#include <QPointer>
#include <QStringList>

namespace marvik::platform {

// A player that plays nothing: it records what it was asked and lets a test
// drive load, position, completion and errors.
class AudioPlayerDouble : public AudioPlayer {
    Q_OBJECT
public:
    using AudioPlayer::AudioPlayer;

    bool setSource(const QUrl &url) override;
    QUrl source() const override { return m_source; }
    void setLooping(bool on) override;
    bool isLooping() const override { return m_looping; }
    void play() override;
    void pause() override;
    void stop() override;
    void seek(qint64 positionMs) override;
    State state() const override { return m_state; }
    qint64 position() const override { return m_position; }
    qint64 duration() const override { return m_duration; }

    // Every operation in order: "setSource <url>", "loop on", "play", "pause", "stop", "seek <ms>".
    QStringList calls;

    // Test controls: each emits what the real player would.
    void finishLoading(qint64 durationMs);
    void advanceTo(qint64 positionMs);
    void playToEnd();
    void fail(const QString &message);

private:
    void setState(State s);

    QUrl m_source;
    bool m_looping = false;
    State m_state = State::Stopped;
    qint64 m_position = 0;
    qint64 m_duration = 0;
};

// Hands out doubles and keeps them for the test to look at.
class AudioPlayerDoublePool {
public:
    AudioPlayerFactory factory();
    QList<QPointer<AudioPlayerDouble>> created;
};

} // namespace marvik::platform
