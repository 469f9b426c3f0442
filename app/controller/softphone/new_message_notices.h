#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class ClockTimer;
class SoftphoneServer;

// What new messages lead to, kept calm in a flood: every MESSAGE asks for the unread count, but
// one request runs at a time and the next (one at most, however many messages came) waits for
// it and for the spacing after the last one began; the notice with its sound comes once per
// notice window, with the count just read; the message list reloads once, when the flood has
// settled. Windows run on the current Clock.
class NewMessageNotices : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 countSpacingMs = 1000;
    static constexpr qint64 noticeWindowMs = 3000;

    // show: the desktop notice and the sound, with the unread count when one was read.
    using Show = std::function<void(std::optional<qint64> unread)>;
    // server may be null: then no count is asked and the notice comes without one.
    NewMessageNotices(SoftphoneServer *server, Show show, QObject *parent = nullptr);

    void messageArrived();
    // A notice shown less than noticeWindowMs ago holds the next one back.
    bool holdsNotices() const;

private:
    void ask();
    void countEnded(std::optional<qint64> count);
    void settleWhenQuiet();
    bool spacing() const;

    SoftphoneServer *m_server;
    Show m_show;
    bool m_inFlight = false;
    bool m_queued = false;
    bool m_noticeDue = false;
    QPointer<ClockTimer> m_spacing;
    std::optional<qint64> m_lastNoticeMs;
    // The newest count read since the flood began.
    std::optional<qint64> m_count;
};
