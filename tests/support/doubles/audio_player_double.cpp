/*
 * Simulates playback as a small state machine: the player's operations are logged and change its
 * fields, while the test's controls supply the loading, progress and errors that no real media
 * produces. State changes go through setState(), which signals only real changes.
 */
#include "audio_player_double.h"

namespace marvik::platform {

bool AudioPlayerDouble::setSource(const QUrl &url) {
    calls << QStringLiteral("setSource ") + url.toString();
    m_position = 0;
    m_duration = 0;
    // A refused address leaves no source, so a later play() or pause() is logged but changes no
    // state.
    if (!isAllowedSource(url)) {
        m_source.clear();
        Q_EMIT errorOccurred(QStringLiteral("refused address: ") + url.scheme());
        return false;
    }
    m_source = url;
    return true;
}

void AudioPlayerDouble::setLooping(bool on) {
    calls << (on ? QStringLiteral("loop on") : QStringLiteral("loop off"));
    m_looping = on;
}

void AudioPlayerDouble::play() {
    calls << QStringLiteral("play");
    if (!m_source.isEmpty())
        setState(State::Playing);
}

void AudioPlayerDouble::pause() {
    calls << QStringLiteral("pause");
    if (!m_source.isEmpty())
        setState(State::Paused);
}

void AudioPlayerDouble::stop() {
    calls << QStringLiteral("stop");
    m_position = 0;
    setState(State::Stopped);
}

void AudioPlayerDouble::seek(qint64 positionMs) {
    calls << QStringLiteral("seek %1").arg(positionMs);
    // The log keeps the asked value while the position is clamped: seek(-5) logs "seek -5" and
    // emits positionChanged(0).
    advanceTo(qMax<qint64>(0, positionMs));
}

void AudioPlayerDouble::finishLoading(qint64 durationMs) {
    m_duration = durationMs;
    Q_EMIT durationChanged(durationMs);
    Q_EMIT loaded(durationMs);
}

void AudioPlayerDouble::advanceTo(qint64 positionMs) {
    m_position = positionMs;
    Q_EMIT positionChanged(positionMs);
}

void AudioPlayerDouble::playToEnd() {
    advanceTo(m_duration);
    // A looping player keeps its state and never completes.
    if (m_looping)
        return;
    setState(State::Stopped);
    Q_EMIT completed();
}

void AudioPlayerDouble::fail(const QString &message) {
    setState(State::Stopped);
    Q_EMIT errorOccurred(message);
}

void AudioPlayerDouble::setState(State s) {
    if (m_state == s)
        return;
    m_state = s;
    Q_EMIT stateChanged(s);
}

AudioPlayerFactory AudioPlayerDoublePool::factory() {
    return [this](QObject *parent) -> AudioPlayer * {
        auto *player = new AudioPlayerDouble(parent);
        // The lambda keeps a pointer to the pool, so the pool must outlive the factory it
        // returned.
        created << player;
        return player;
    };
}

} // namespace marvik::platform
