#pragma once

#include "platform/audio_player.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class ClockTimer;
class SoftphoneServer;
namespace marvik::platform {
class DesktopNotifier;
struct DesktopNotice;
} // namespace marvik::platform

// What new messages lead to, kept calm in a flood: every MESSAGE asks for the unread count, but
// one request runs at a time and the next (one at most, however many messages came) waits for
// it and for the spacing after the last one began; the notice with its sound comes once per
// notice window, with the count just read; the message list reloads once, when the flood has
// settled. Windows run on the current Clock. The sound plays when the incoming sound is on. A
// click on a notice leads on noticeClickDelayMs later.
class NewMessageNotices : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 countSpacingMs = 1000;
    static constexpr qint64 noticeWindowMs = 3000;
    static constexpr qint64 noticeClickDelayMs = 1000;

    // Any may be null: then no count is asked (the notice comes without one), no notice shows or
    // no sound plays. player may go before the notices (the engine closes it).
    NewMessageNotices(SoftphoneServer *server, marvik::platform::DesktopNotifier *notifier,
                      marvik::platform::AudioPlayer *player, QObject *parent = nullptr);

    void messageArrived();
    // A notice shown less than noticeWindowMs ago holds the next one back.
    bool holdsNotices() const;
    // The desktop notice, with the unread count when one was read.
    void showWithSmallImage(std::optional<qint64> unread);
    static QString messageSoundUrl();
    // Clicks from now on, replacing any earlier handler: clicked at once, leadTo after the delay.
    void takeClicks(std::function<void()> leadTo);

Q_SIGNALS:
    // A click on a notice, with its payload.
    void clicked(const QVariantMap &payload);

private:
    static marvik::platform::DesktopNotice newMessageNotice(std::optional<qint64> unread);
    // The notice and the sound, each on its own: a failing one never stops the other.
    void announce(std::optional<qint64> unread);
    void ask();
    void countEnded(std::optional<qint64> count);
    void settleWhenQuiet();
    bool spacing() const;

    SoftphoneServer *m_server;
    marvik::platform::DesktopNotifier *m_notifier;
    QPointer<marvik::platform::AudioPlayer> m_player;
    bool m_inFlight = false;
    bool m_queued = false;
    bool m_noticeDue = false;
    QPointer<ClockTimer> m_spacing;
    std::optional<qint64> m_lastNoticeMs;
    // The newest count read since the flood began.
    std::optional<qint64> m_count;
};
