#pragma once

#include "controller/softphone/softphone_call.h"

#include <QObject>
#include <QString>

#include <functional>

class SoftphoneUserAgent;
namespace marvik::platform {
class ProcessLauncher;
} // namespace marvik::platform

// The microphone of a call and the sound-device warnings. An outgoing call's microphone is checked
// behind its calling screen: while it opens every new call counts as a second one, and a check
// dropped meanwhile (its call was cleared) places nothing. A stream, local or remote, without an
// enabled audio track is warned about; the call goes on.
class CallMicrophone : public QObject {
    Q_OBJECT
public:
    using Opened = std::function<void(const marvik::media::MediaStreamPtr &stream)>;
    using Popup = std::function<void(const QString &message)>;

    // launcher may be null: then no sound settings open.
    CallMicrophone(SoftphoneUserAgent *agent, marvik::platform::ProcessLauncher *launcher, Popup popup,
                   QObject *parent = nullptr);

    // For an outgoing call: the stream, checked, goes to opened; without one, missing runs, then
    // the popup shows and the sound settings open.
    void openForCall(Opened opened, std::function<void()> missing);
    // For an answer: the stream goes to opened; without one only the popup shows.
    void openForAnswer(Opened opened);
    // The call was cleared: a check under way places nothing.
    void drop();
    bool isChecking() const { return m_checking; }

    void handleStreams(const SoftphoneCallState &state);
    void checkMedia(const marvik::media::MediaStreamPtr &stream);

private:
    SoftphoneUserAgent *m_agent;
    marvik::platform::ProcessLauncher *m_launcher;
    Popup m_popup;
    // Counts the drops: a microphone opened for an earlier call places nothing.
    quint64 m_generation = 0;
    bool m_checking = false;
};
