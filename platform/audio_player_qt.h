#pragma once

#include "platform/audio_player.h"

class QAudioOutput;
class QMediaPlayer;

namespace marvik::platform {

// AudioPlayer on QMediaPlayer with the default audio output.
class QtAudioPlayer : public AudioPlayer {
    Q_OBJECT
public:
    explicit QtAudioPlayer(QObject *parent = nullptr);

    static AudioPlayerFactory factory();

    bool setSource(const QUrl &url) override;
    QUrl source() const override;
    void setLooping(bool on) override;
    bool isLooping() const override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(qint64 positionMs) override;
    State state() const override;
    qint64 position() const override;
    qint64 duration() const override;

private:
    void onMediaStatus();

    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    bool m_looping = false;
    bool m_loadReported = false;
};

} // namespace marvik::platform
