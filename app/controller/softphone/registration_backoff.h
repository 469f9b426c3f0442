#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class ClockTimer;

// Registers again after a refused or timed-out registration while the agent listens: 30 s, then
// twice as long each time up to 5 min; a success starts the count afresh. Time goes through the
// current Clock, so tests drive the long waits.
class RegistrationBackoff : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 firstDelayMs = 30 * 1000;
    static constexpr qint64 maxDelayMs = 5 * 60 * 1000;

    // retry runs at each expiry of the wait.
    explicit RegistrationBackoff(std::function<void()> retry, QObject *parent = nullptr);

    void failed();
    void registered();
    // Listening stopped: no retry is waiting any more.
    void reset();

    bool waiting() const;
    qint64 nextDelayMs() const { return m_delayMs; }

private:
    std::function<void()> m_retry;
    QPointer<ClockTimer> m_timer;
    qint64 m_delayMs = firstDelayMs;
};
