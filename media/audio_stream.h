#pragma once

#include "sip/session/media_session.h"

#include <atomic>
#include <functional>

typedef struct _GstElement GstElement;

namespace marvik::media {

// A stream of one audio track. The microphone's stream is shared by the caller and
// the session that sends it; muting the session disables its track. A microphone
// stream knows how to make its source element, afresh for every pipeline.
class AudioStream : public MediaStream {
public:
    using SourceFactory = std::function<GstElement *()>;

    explicit AudioStream(QString trackId, SourceFactory makeSource = {})
        : m_trackId(std::move(trackId)), m_makeSource(std::move(makeSource)) {}

    QList<AudioTrackInfo> audioTracks() const override { return {{m_trackId, m_enabled.load()}}; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // A new, floating source element; null when none can be made (or for a remote stream).
    GstElement *makeSource() const { return m_makeSource ? m_makeSource() : nullptr; }

private:
    const QString m_trackId;
    const SourceFactory m_makeSource;
    std::atomic<bool> m_enabled{true};
};

} // namespace marvik::media
