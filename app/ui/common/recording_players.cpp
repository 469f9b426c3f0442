/*
 * Hands out audio players one at a time. acquire empties the list, makes a player through the
 * factory and files it with its holder and callback. release and releaseAll both take the entry
 * off the list before dispose stops the player, and only releaseAll tells the holder.
 */
#include "ui/common/recording_players.h"

#include "util/widgets/service_players.h"

using marvik::platform::AudioPlayer;

RecordingPlayers &RecordingPlayers::instance() {
    static RecordingPlayers *players = new RecordingPlayers;
    return *players;
}

void RecordingPlayers::setFactory(marvik::platform::AudioPlayerFactory factory) {
    m_factory = std::move(factory);
}

AudioPlayer *RecordingPlayers::acquire(QObject *holder, std::function<void()> onReleased) {
    releaseAll();
    if (!m_factory)
        m_factory = servicePlayers();
    AudioPlayer *player = m_factory(this);
    player->setLooping(false);
    m_players.push_back({player, holder, std::move(onReleased)});
    // A holder that goes without releasing its player does not keep it playing.
    connect(holder, &QObject::destroyed, player, [this, player] { release(player); });
    return player;
}

void RecordingPlayers::release(AudioPlayer *player) {
    for (auto it = m_players.begin(); it != m_players.end(); ++it) {
        if (it->player == player) {
            m_players.erase(it);
            dispose(player);
            return;
        }
    }
}

void RecordingPlayers::releaseAll() {
    // The list is moved out before any callback runs, so a callback that calls release finds no
    // entry and returns, and one that calls acquire cannot upset this loop.
    std::vector<Held> held = std::move(m_players);
    m_players.clear();
    for (Held &h : held) {
        dispose(h.player);
        if (h.holder && h.onReleased)
            h.onReleased();
    }
}

void RecordingPlayers::dispose(AudioPlayer *player) {
    if (!player)
        return;
    // Its signals end here; deleting later lets a release run inside the player's own signal.
    player->disconnect();
    player->stop();
    player->deleteLater();
}
