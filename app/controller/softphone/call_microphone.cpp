/*
 * Opens the microphone through the agent and hands its stream on, or warns by popup when there is
 * none. The outgoing way is guarded by m_generation, which drop() raises so that a result still
 * pending is ignored. Streams reported by call events go through the same track check as an
 * outgoing call's own.
 */
#include "controller/softphone/call_microphone.h"

#include "controller/softphone/softphone_user_agent.h"
#include "platform/process_launcher.h"

CallMicrophone::CallMicrophone(SoftphoneUserAgent *agent, marvik::platform::ProcessLauncher *launcher,
                               Popup popup, QObject *parent)
    : QObject(parent), m_agent(agent), m_launcher(launcher), m_popup(std::move(popup)) {}

void CallMicrophone::openForCall(Opened opened, std::function<void()> missing) {
    m_checking = true;
    // Captured by value: after a drop() attempt 0 meets generation 1 and returns before it touches
    // m_checking, which may by then belong to a newer check.
    const quint64 attempt = m_generation;
    m_agent->openMicrophone(this, [this, attempt, opened = std::move(opened), missing = std::move(missing)](
                                      marvik::media::MediaStreamPtr stream, const QString &) {
        // Hung up (or cleared) while the microphone was checked: nothing is placed.
        if (attempt != m_generation)
            return;
        m_checking = false;
        if (!stream) {
            missing();
            m_popup(QStringLiteral("사운드(재생/녹음) 장치가 없습니다.\n사운드 장치를 확인하세요."));
            if (m_launcher)
                m_launcher->openSoundSettings();
            return;
        }
        checkMedia(stream);
        opened(stream);
    });
}

void CallMicrophone::openForAnswer(Opened opened) {
    m_agent->openMicrophone(
        this, [this, opened = std::move(opened)](marvik::media::MediaStreamPtr stream, const QString &) {
            if (!stream) {
                m_popup(QStringLiteral("마이크 장치가 감지되지 않았습니다."));
                return;
            }
            opened(stream);
        });
}

void CallMicrophone::drop() {
    m_checking = false;
    ++m_generation;
}

void CallMicrophone::handleStreams(const SoftphoneCallState &state) {
    // Every Local or Remote state is checked whatever its kind, so one with a null stream raises
    // the popup too.
    if (state.originator == SoftphoneOriginator::Local || state.originator == SoftphoneOriginator::Remote)
        checkMedia(state.stream);
}

void CallMicrophone::checkMedia(const marvik::media::MediaStreamPtr &stream) {
    // One enabled track is enough; a null stream or one without tracks leaves this false.
    bool enabled = false;
    if (stream) {
        for (const marvik::media::AudioTrackInfo &track : stream->audioTracks())
            enabled = enabled || track.enabled;
    }
    if (!enabled)
        m_popup(QStringLiteral(
            "사용할수 있는 사운드(마이크) 장치가 없습니다.\n장치 관리자에서 장치를 확인하세요."));
}
