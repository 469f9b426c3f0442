#pragma once

#include "core/clock.h"

// The system clock, whose readings can be moved ahead at once: a test stands for a teacher who
// waits, without waiting. Timers run on real time.
class SkippingClock : public Clock {
public:
    SkippingClock() { Clock::setCurrent(this); }
    ~SkippingClock() override { Clock::setCurrent(nullptr); }

    qint64 monotonicMs() const override { return Clock::system().monotonicMs() + m_skippedMs; }
    QDateTime now() const override { return Clock::system().now().addMSecs(m_skippedMs); }
    ClockTimer *startTimer(qint64 intervalMs, bool repeating, QObject *context,
                           std::function<void()> fire) override {
        return Clock::system().startTimer(intervalMs, repeating, context, std::move(fire));
    }

    void skip(qint64 ms) { m_skippedMs += ms; }

private:
    qint64 m_skippedMs = 0;
};
