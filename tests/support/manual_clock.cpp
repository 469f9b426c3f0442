/*
 * Keeps time as a number that only advance() moves, so timer code runs without waiting.
 * startTimer() lists timers by due time, and advance() steps from one due time to the next, firing
 * callbacks directly. The list holds guarded pointers, since a timer may be deleted at any moment.
 */
#include "manual_clock.h"

class ManualTimer : public ClockTimer {
public:
    ManualTimer(qint64 due, qint64 interval, bool repeating, QObject *context, std::function<void()> fire)
        : ClockTimer(context), due(due), interval(interval), repeating(repeating), fire(std::move(fire)) {}
    void stop() override { active = false; }
    bool isActive() const override { return active; }

    qint64 due;
    qint64 interval;
    bool repeating;
    bool active = true;
    std::function<void()> fire;
};

ManualClock::ManualClock(QDateTime wallStart) : m_wallStart(std::move(wallStart)) {}

ManualClock::~ManualClock() = default;

ClockTimer *ManualClock::startTimer(qint64 intervalMs, bool repeating, QObject *context,
                                    std::function<void()> fire) {
    // The repeat interval is at least 1 ms: with 0, advance() would never get past the timer.
    auto *timer = new ManualTimer(m_monotonic + intervalMs, qMax<qint64>(intervalMs, 1), repeating, context,
                                  std::move(fire));
    m_timers.append(timer);
    return timer;
}

void ManualClock::advance(qint64 ms) {
    const qint64 target = m_monotonic + ms;
    for (;;) {
        m_timers.removeIf([](const QPointer<ManualTimer> &t) { return !t || !t->active; });
        ManualTimer *next = nullptr;
        // Timers due together fire in the order they were started.
        for (const auto &t : m_timers)
            if (t->due <= target && (!next || t->due < next->due))
                next = t;
        if (!next)
            break;
        // Callbacks see their own due time: a 30 ms repeating timer under advance(100) fires at
        // 30, 60 and 90.
        m_monotonic = next->due;
        if (next->repeating)
            next->due += next->interval;
        else
            next->active = false;
        auto fire = next->fire; // the callback may delete the timer
        fire();
    }
    m_monotonic = target;
}

int ManualClock::activeTimerCount() const {
    int n = 0;
    for (const auto &t : m_timers)
        if (t && t->active)
            ++n;
    return n;
}
