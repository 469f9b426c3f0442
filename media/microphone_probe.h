#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

typedef struct _GstElement GstElement;

namespace marvik::media {

// Opens a source in a pipeline of its own until its first audio arrives, so that a
// missing or broken microphone is found before a call is placed or answered.
class MicrophoneProbe : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QString &error)>;

    // Takes the floating `source` (null: no microphone). `done` runs once, later, on
    // the UI thread, with an empty error when the source gave audio.
    static void start(GstElement *source, int timeoutMs, Done done);

    ~MicrophoneProbe() override;

    struct Relay;

private:
    MicrophoneProbe(Done done);
    void finish(const QString &error);
    void stop();

    Done m_done;
    GstElement *m_pipeline = nullptr;
    std::shared_ptr<Relay> m_relay;
    QTimer m_timeout;
    bool m_finished = false;
};

} // namespace marvik::media
