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
    // A reload for a fresh start is no change of its own: its stop, empty length and zero position
    // stay inside.
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState s) {
        if (!m_reloading)
            Q_EMIT stateChanged(toState(s));
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        if (m_freshStart && ms > *m_freshStart + 1000)
            m_freshStart.reset();
        if (!m_reloading && !m_startAt)
            Q_EMIT positionChanged(ms);
    });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        if (!m_reloading)
            Q_EMIT durationChanged(ms);
    });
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
    m_resumable = false;
    m_startAt.reset();
    m_freshStart.reset();
    m_againAt.reset();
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
        if (std::exchange(m_playWhenReady, false)) {
            m_freshStart = 0;
            m_player->play();
        }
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
    const QMediaPlayer::PlaybackState state = m_player->playbackState();
    if (state == QMediaPlayer::PlayingState)
        return;
    // Qt 6.4's GStreamer backend holds a loaded or stopped source prerolled in its paused state.
    // Played from there, the audio sink places the first samples as far ahead as the pipeline sat
    // waiting, or drops them as late after the rewind of a stop: the stream runs and plays silence.
    // Only a pause of a playing source resumes cleanly, and a source still loading starts as a new
    // one; every other start goes through the source loaded afresh, at the position asked for.
    if (state == QMediaPlayer::PausedState && m_resumable) {
        m_player->play();
        return;
    }
    if (m_player->mediaStatus() == QMediaPlayer::LoadingMedia || m_player->source().isEmpty()) {
        m_freshStart = m_startAt.value_or(0);
        m_player->play();
        return;
    }
    startAfresh(m_startAt                                             ? *m_startAt
                : m_player->mediaStatus() == QMediaPlayer::EndOfMedia ? 0
                                                                      : m_player->position());
}

void QtAudioPlayer::startAfresh(qint64 at) {
    m_againAt.reset();
    const QUrl source = m_player->source();
    m_reloading = true;
    m_player->setSource(QUrl());
    m_player->setSource(source);
    m_reloading = false;
    m_startAt.reset();
    if (at > 0)
        m_startAt = at;
    m_freshStart = at;
    m_player->play();
}

void QtAudioPlayer::pause() {
    m_playWhenReady = false;
    m_againAt.reset();
    m_resumable = m_player->playbackState() == QMediaPlayer::PlayingState ||
                  (m_resumable && m_player->playbackState() == QMediaPlayer::PausedState);
    m_player->pause();
}

void QtAudioPlayer::stop() {
    m_playWhenReady = false;
    m_resumable = false;
    m_startAt.reset();
    m_freshStart.reset();
    m_againAt.reset();
    m_player->stop();
}

void QtAudioPlayer::seek(qint64 positionMs) {
    const qint64 at = qMax<qint64>(0, positionMs);
    if (m_player->playbackState() == QMediaPlayer::PlayingState && !m_startAt) {
        m_player->setPosition(at);
        return;
    }
    // Not playing, or still loading for a fresh start: the next start goes there. The backend is
    // not moved now; a start from a moved, paused pipeline would be silent as well.
    m_resumable = false;
    m_startAt = at;
    Q_EMIT positionChanged(at);
}

AudioPlayer::State QtAudioPlayer::state() const {
    return toState(m_player->playbackState());
}

qint64 QtAudioPlayer::position() const {
    return m_startAt ? *m_startAt : m_player->position();
}

qint64 QtAudioPlayer::duration() const {
    return m_player->duration();
}

void QtAudioPlayer::onMediaStatus() {
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        // A fresh start moves to its position once it plays: a seek before that is lost.
        if (m_startAt && m_player->mediaStatus() == QMediaPlayer::BufferedMedia &&
            m_player->playbackState() == QMediaPlayer::PlayingState)
            m_player->setPosition(*std::exchange(m_startAt, std::nullopt));
        if (!m_loadReported) {
            m_loadReported = true;
            Q_EMIT loaded(m_player->duration());
        }
        break;
    case QMediaPlayer::EndOfMedia:
        m_resumable = false;
        // The backend may hand a fresh start the end of the stream it replaced: it stops far
        // before the end it knows. Such a start is made once more.
        if (const std::optional<qint64> from = std::exchange(m_freshStart, std::nullopt);
            from && m_player->duration() > 0 && m_player->position() + 500 < m_player->duration()) {
            m_againAt = *from;
            QTimer::singleShot(0, this, [this] {
                if (const std::optional<qint64> at = std::exchange(m_againAt, std::nullopt))
                    startAfresh(*at);
            });
            break;
        }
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
