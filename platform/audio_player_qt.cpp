#include "platform/audio_player_qt.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>

namespace marvik::platform {

namespace {

AudioPlayer::State toState(QMediaPlayer::PlaybackState s) {
    switch (s) {
    case QMediaPlayer::PlayingState:
        return AudioPlayer::State::Playing;
    case QMediaPlayer::PausedState:
        return AudioPlayer::State::Paused;
    case QMediaPlayer::StoppedState:
        break;
    }
    return AudioPlayer::State::Stopped;
}

} // namespace

QtAudioPlayer::QtAudioPlayer(QObject *parent)
    : AudioPlayer(parent), m_player(new QMediaPlayer(this)), m_output(new QAudioOutput(this)) {
    m_player->setAudioOutput(m_output);
    // The connections die with m_player, a child: nothing reaches a destroyed player.
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState s) { Q_EMIT stateChanged(toState(s)); });
    connect(m_player, &QMediaPlayer::positionChanged, this, &AudioPlayer::positionChanged);
    connect(m_player, &QMediaPlayer::durationChanged, this, &AudioPlayer::durationChanged);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &QtAudioPlayer::onMediaStatus);
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &text) {
        Q_EMIT errorOccurred(text.isEmpty() ? QStringLiteral("playback failed") : text);
    });
}

AudioPlayerFactory QtAudioPlayer::factory() {
    return [](QObject *parent) -> AudioPlayer * { return new QtAudioPlayer(parent); };
}

bool QtAudioPlayer::setSource(const QUrl &url) {
    m_loadReported = false;
    if (!isAllowedSource(url)) {
        m_player->setSource(QUrl());
        Q_EMIT errorOccurred(QStringLiteral("refused address: ") + url.scheme());
        return false;
    }
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (url == m_player->source() &&
        (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
         status == QMediaPlayer::EndOfMedia)) {
        // QMediaPlayer ignores the same source again: rewind, and report it ready as for a new one.
        m_player->setPosition(0);
        QTimer::singleShot(0, this, [this] {
            if (!m_loadReported) {
                m_loadReported = true;
                Q_EMIT loaded(m_player->duration());
            }
        });
        return true;
    }
    m_player->setSource(url);
    return true;
}

QUrl QtAudioPlayer::source() const {
    return m_player->source();
}

void QtAudioPlayer::setLooping(bool on) {
    m_looping = on;
    m_player->setLoops(on ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

bool QtAudioPlayer::isLooping() const {
    return m_looping;
}

void QtAudioPlayer::play() {
    m_player->play();
}

void QtAudioPlayer::pause() {
    m_player->pause();
}

void QtAudioPlayer::stop() {
    m_player->stop();
}

void QtAudioPlayer::seek(qint64 positionMs) {
    m_player->setPosition(qMax<qint64>(0, positionMs));
}

AudioPlayer::State QtAudioPlayer::state() const {
    return toState(m_player->playbackState());
}

qint64 QtAudioPlayer::position() const {
    return m_player->position();
}

qint64 QtAudioPlayer::duration() const {
    return m_player->duration();
}

void QtAudioPlayer::onMediaStatus() {
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        if (!m_loadReported) {
            m_loadReported = true;
            Q_EMIT loaded(m_player->duration());
        }
        break;
    case QMediaPlayer::EndOfMedia:
        if (!m_looping)
            Q_EMIT completed();
        break;
    case QMediaPlayer::InvalidMedia:
        Q_EMIT errorOccurred(QStringLiteral("the sound cannot be played"));
        break;
    default:
        break;
    }
}

} // namespace marvik::platform
