#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private PulseAudio server whose one sink is a null sink, made the sound output of this process,
// and a capture of that sink's monitor: what a player sends out is read back, so a suite hears
// whether a sound plays, not only what the player says. Start it before anything opens the sound
// system (the first player or device list of the process).
class PulseNullSink {
public:
    // The capture's format: 16-bit mono.
    static constexpr int rate = 8000;

    ~PulseNullSink();

    // False, with the reason in error, when the server or the capture does not start.
    bool start(QString *error);

    // A point in the capture (the samples read so far).
    qsizetype mark() const { return m_samples.size() / 2; }
    // Milliseconds of sound, not silence, captured since the mark.
    int soundMsSince(qsizetype mark) const;
    // Milliseconds of silence that end the capture so far.
    int trailingSilenceMs() const;

private:
    static bool isSound(qint16 sample);
    qint16 sample(qsizetype index) const;

    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_capture;
    QByteArray m_samples;
};
