#pragma once

#include "core/clock.h"

#include <QList>
#include <QPointer>

// Test clock: time moves only by advance(), which fires the due timers in time order.
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime wallStart = QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    ~ManualClock() override;

    qint64 monotonicMs() const override { return m_monotonic; }
    QDateTime now() const override { return m_wallStart.addMSecs(m_monotonic); }
    ClockTimer *startTimer(qint64 intervalMs, bool repeating, QObject *context,
                           std::function<void()> fire) override;

    void advance(qint64 ms);
    int activeTimerCount() const;

private:
    friend class ManualTimer;
    qint64 m_monotonic = 0;
    QDateTime m_wallStart;
    QList<QPointer<class ManualTimer>> m_timers;
};

// Installs a ManualClock as the current clock for the life of the scope, elapsedMs on from its start.
class ManualClockScope {
public:
    explicit ManualClockScope(qint64 elapsedMs = 0) {
        clock.advance(elapsedMs);
        Clock::setCurrent(&clock);
    }
    ~ManualClockScope() { Clock::setCurrent(nullptr); }
    ManualClock clock;
};
