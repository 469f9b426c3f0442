#pragma once

#include "platform/audio_player.h"

#include <QPointer>

namespace marvik::platform {

// A player that makes its real one only when first asked to load or play: a Qt Multimedia
// player loads the sound system and its device list, which a program waiting for calls all
// day should not hold for a ring that may never come. Until then it reports a stopped, empty
// player; afterwards it forwards everything, signals too.
class LazyAudioPlayer : public AudioPlayer {
    Q_OBJECT
public:
    LazyAudioPlayer(AudioPlayerFactory make, QObject *parent = nullptr);

    // Players made by `make` only when first used.
    static AudioPlayerFactory factory(AudioPlayerFactory make);

    // The real player, null until the first load or play.
    AudioPlayer *made() const { return m_player; }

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
    AudioPlayer *player();

    AudioPlayerFactory m_make;
    QPointer<AudioPlayer> m_player;
    bool m_looping = false;
};

} // namespace marvik::platform
