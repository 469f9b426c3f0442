#pragma once

#include "platform/audio_player.h"

#include <QSslConfiguration>

#include <memory>
#include <optional>

class QAudioOutput;
class QMediaPlayer;
class QTemporaryDir;

namespace marvik::platform {

class FileDownloader;

// AudioPlayer on QMediaPlayer with the default audio output. The media backend keeps its own TLS
// trust and ignores Qt's, so an https address is fetched here with the given trust into a private
// temporary folder and the local copy is played; certificate checks stay on.
class QtAudioPlayer : public AudioPlayer {
    Q_OBJECT
public:
    // A fetched recording larger than maxFetchBytes is refused.
    static constexpr qint64 recordingMaxBytes = 256 * 1024 * 1024;

    // tls: the trust of the fetch; the application passes the service's.
    QtAudioPlayer(QObject *parent, const QSslConfiguration &tls, qint64 maxFetchBytes = recordingMaxBytes);
    ~QtAudioPlayer() override;

    static AudioPlayerFactory factory(const QSslConfiguration &tls, qint64 maxFetchBytes = recordingMaxBytes);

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
    // Plays the source loaded again, from at.
    void startAfresh(qint64 at);
    void fetch(const QUrl &url);
    void cancelFetch();

    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    FileDownloader *m_downloader;
    std::unique_ptr<QTemporaryDir> m_fetchDir;
    QUrl m_source;
    qint64 m_maxFetchBytes;
    quint64 m_fetchId = 0;
    int m_fetchCount = 0;
    // play() before a fetched source is ready plays it once it is.
    bool m_playWhenReady = false;
    bool m_looping = false;
    bool m_loadReported = false;
    // Paused while playing: the backend resumes it as it is.
    bool m_resumable = false;
    // Inside the reload of a fresh start.
    bool m_reloading = false;
    // Where the next start goes: a seek while not playing, or a fresh start still loading.
    std::optional<qint64> m_startAt;
    // Where the last fresh start began, until it has played on from there.
    std::optional<qint64> m_freshStart;
    // A fresh start cut short, to be made once more.
    std::optional<qint64> m_againAt;
};

} // namespace marvik::platform
