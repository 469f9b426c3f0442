#pragma once

#include "platform/audio_player.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

// The one owner of recording players, process-wide: a screen asks it for a player, and asking
// stops and releases every other, so only one recording plays anywhere. A released player's holder
// hears of it (to clear its row) through its callback, which never runs once the holder is gone.
// Sound previews keep players of their own.
class RecordingPlayers : public QObject {
    Q_OBJECT
public:
    static RecordingPlayers &instance();

    // How players are made (tests pass a factory trusting their own CA); the default plays through
    // Qt Multimedia with the configured trust.
    void setFactory(marvik::platform::AudioPlayerFactory factory);

    // A new player, looping off, for holder; every other player is released first.
    marvik::platform::AudioPlayer *acquire(QObject *holder, std::function<void()> onReleased = {});
    // Stops the player and lets it go; the holder's callback is not called.
    void release(marvik::platform::AudioPlayer *player);
    void releaseAll();

    int count() const { return int(m_players.size()); }

private:
    struct Held {
        QPointer<marvik::platform::AudioPlayer> player;
        QPointer<QObject> holder;
        std::function<void()> onReleased;
    };
    static void dispose(marvik::platform::AudioPlayer *player);

    marvik::platform::AudioPlayerFactory m_factory;
    std::vector<Held> m_players;
};
