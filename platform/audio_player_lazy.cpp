/*
 * Stands in for a real audio player and creates it through the given factory on the first
 * setSource or play. Those two calls go through player(), which makes, sets up and connects the
 * real one; the rest use it only if it exists and otherwise answer with stopped, empty values.
 */
#include "platform/audio_player_lazy.h"

namespace marvik::platform {

LazyAudioPlayer::LazyAudioPlayer(AudioPlayerFactory make, QObject *parent)
    : AudioPlayer(parent), m_make(std::move(make)) {}

// The returned factory keeps its own copy of make, so each call yields an independent wrapper and
// still builds no real player.
AudioPlayerFactory LazyAudioPlayer::factory(AudioPlayerFactory make) {
    return [make = std::move(make)](QObject *parent) -> AudioPlayer * {
        return new LazyAudioPlayer(make, parent);
    };
}

// The real player becomes a child of this one. m_player is a QPointer, so if that child is
// deleted, the next load or play makes another.
AudioPlayer *LazyAudioPlayer::player() {
    if (m_player)
        return m_player;
    m_player = m_make(this);
    // Looping may have been chosen before there was a player to hold it, so it is handed over now.
    m_player->setLooping(m_looping);
    // Signals are linked before the caller's setSource or play reaches the new player, so an error
    // raised during that very call is passed on too.
    connect(m_player, &AudioPlayer::stateChanged, this, &AudioPlayer::stateChanged);
    connect(m_player, &AudioPlayer::positionChanged, this, &AudioPlayer::positionChanged);
    connect(m_player, &AudioPlayer::durationChanged, this, &AudioPlayer::durationChanged);
    connect(m_player, &AudioPlayer::loaded, this, &AudioPlayer::loaded);
    connect(m_player, &AudioPlayer::completed, this, &AudioPlayer::completed);
    connect(m_player, &AudioPlayer::errorOccurred, this, &AudioPlayer::errorOccurred);
    return m_player;
}

bool LazyAudioPlayer::setSource(const QUrl &url) {
    return player()->setSource(url);
}

QUrl LazyAudioPlayer::source() const {
    return m_player ? m_player->source() : QUrl();
}

// The remembered value is what isLooping reports and what a player made later starts with.
void LazyAudioPlayer::setLooping(bool on) {
    m_looping = on;
    if (m_player)
        m_player->setLooping(on);
}

bool LazyAudioPlayer::isLooping() const {
    return m_looping;
}

void LazyAudioPlayer::play() {
    player()->play();
}

// Nothing made has nothing to pause, stop or seek.
void LazyAudioPlayer::pause() {
    if (m_player)
        m_player->pause();
}

void LazyAudioPlayer::stop() {
    if (m_player)
        m_player->stop();
}

void LazyAudioPlayer::seek(qint64 positionMs) {
    if (m_player)
        m_player->seek(positionMs);
}

AudioPlayer::State LazyAudioPlayer::state() const {
    return m_player ? m_player->state() : State::Stopped;
}

qint64 LazyAudioPlayer::position() const {
    return m_player ? m_player->position() : 0;
}

qint64 LazyAudioPlayer::duration() const {
    return m_player ? m_player->duration() : 0;
}

} // namespace marvik::platform
