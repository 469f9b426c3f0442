#include "platform/audio_player_qt.h"

#include "platform/file_downloader_qt.h"

#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTimer>

#include <utility>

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

QtAudioPlayer::QtAudioPlayer(QObject *parent, const QSslConfiguration &tls, qint64 maxFetchBytes)
    : AudioPlayer(parent), m_player(new QMediaPlayer(this)), m_output(new QAudioOutput(this)),
      m_downloader(new QtFileDownloader(tls, this)), m_maxFetchBytes(maxFetchBytes) {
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

QtAudioPlayer::~QtAudioPlayer() {
    // The backend lets go of the copy before its folder is removed.
    m_player->setSource(QUrl());
}

AudioPlayerFactory QtAudioPlayer::factory(const QSslConfiguration &tls, qint64 maxFetchBytes) {
    return [tls, maxFetchBytes](QObject *parent) -> AudioPlayer * {
        return new QtAudioPlayer(parent, tls, maxFetchBytes);
    };
}

bool QtAudioPlayer::setSource(const QUrl &url) {
    m_loadReported = false;
    if (!isAllowedSource(url)) {
        cancelFetch();
        m_source = QUrl();
        m_player->setSource(QUrl());
        Q_EMIT errorOccurred(QStringLiteral("refused address: ") + url.scheme());
        return false;
    }
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (url == m_source && m_fetchId == 0 &&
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
    cancelFetch();
    m_source = url;
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        m_player->setSource(QUrl());
        fetch(url);
        return true;
    }
    m_player->setSource(url);
    return true;
}

void QtAudioPlayer::fetch(const QUrl &url) {
    if (!m_fetchDir)
        m_fetchDir =
            std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("marvik-play-XXXXXX")));
    if (!m_fetchDir->isValid()) {
        Q_EMIT errorOccurred(QStringLiteral("no folder for the recording"));
        return;
    }
    // One copy at a time: the previous one is no longer played.
    for (const QFileInfo &old : QDir(m_fetchDir->path()).entryInfoList(QDir::Files))
        QFile::remove(old.filePath());
    const QString path = m_fetchDir->filePath(QStringLiteral("sound-%1").arg(++m_fetchCount));
    DownloadRequest request{url, path, false, true};
    QString error;
    const auto progress = [this](const DownloadProgress &p) {
        if (p.received > m_maxFetchBytes || p.total > m_maxFetchBytes) {
            cancelFetch();
            Q_EMIT errorOccurred(QStringLiteral("the recording is too large"));
        }
    };
    const auto done = [this](const DownloadResult &result) {
        m_fetchId = 0;
        if (!result.ok) {
            m_playWhenReady = false;
            Q_EMIT errorOccurred(QStringLiteral("cannot fetch the sound: ") + result.error);
            return;
        }
        m_player->setSource(QUrl::fromLocalFile(result.filePath));
        if (std::exchange(m_playWhenReady, false))
            m_player->play();
    };
    m_fetchId = m_downloader->download(request, this, progress, done, &error);
    if (m_fetchId == 0)
        Q_EMIT errorOccurred(QStringLiteral("cannot fetch the sound: ") + error);
}

void QtAudioPlayer::cancelFetch() {
    m_playWhenReady = false;
    if (m_fetchId != 0)
        m_downloader->cancel(std::exchange(m_fetchId, 0));
}

QUrl QtAudioPlayer::source() const {
    return m_source;
}

void QtAudioPlayer::setLooping(bool on) {
    m_looping = on;
    m_player->setLoops(on ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

bool QtAudioPlayer::isLooping() const {
    return m_looping;
}

void QtAudioPlayer::play() {
    if (m_fetchId != 0) {
        m_playWhenReady = true;
        return;
    }
    m_player->play();
}

void QtAudioPlayer::pause() {
    m_playWhenReady = false;
    m_player->pause();
}

void QtAudioPlayer::stop() {
    m_playWhenReady = false;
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
