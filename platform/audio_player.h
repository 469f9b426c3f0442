#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace marvik::platform {

// Plays one sound address: ring and message sounds, previews and recordings.
// Only https addresses, Qt resources and local files are accepted, so that
// nothing outside can make us fetch plain http or another scheme.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    enum class State { Stopped, Playing, Paused };
    Q_ENUM(State)

    using QObject::QObject;

    // Returns false, and emits errorOccurred, for a refused address; the
    // previous source is then dropped. loaded() follows once the source is ready.
    virtual bool setSource(const QUrl &url) = 0;
    virtual QUrl source() const = 0;
    virtual void setLooping(bool on) = 0;
    virtual bool isLooping() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 positionMs) = 0;
    virtual State state() const = 0;
    virtual qint64 position() const = 0;
    // 0 while the length is unknown.
    virtual qint64 duration() const = 0;

    bool isPlaying() const { return state() == State::Playing; }

    // https, qrc: and local files; everything else is refused.
    static bool isAllowedSource(const QUrl &url);

Q_SIGNALS:
    void stateChanged(marvik::platform::AudioPlayer::State state);
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    // The source is ready to play; durationMs is 0 when it has no known length.
    void loaded(qint64 durationMs);
    // Played to its end; never while looping.
    void completed();
    void errorOccurred(const QString &message);
};

// Makes a new player owned by parent (a screen may need one per row).
using AudioPlayerFactory = std::function<AudioPlayer *(QObject *parent)>;

} // namespace marvik::platform
