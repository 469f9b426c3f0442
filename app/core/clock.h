#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>

// A timer started through a Clock; deleting it (or its context) stops it.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Every reading of time and every timer longer than a second goes through the current clock,
// so that tests can replace it with a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;

    // Steady milliseconds, unaffected by changes of the wall clock.
    virtual qint64 monotonicMs() const = 0;
    // Local wall time.
    virtual QDateTime now() const = 0;
    // Calls fire after intervalMs (again every intervalMs when repeating) while context lives.
    // The timer is a child of context.
    virtual ClockTimer *startTimer(qint64 intervalMs, bool repeating, QObject *context,
                                   std::function<void()> fire) = 0;

    static Clock &current();
    // nullptr restores the system clock. The caller keeps ownership.
    static void setCurrent(Clock *clock);
    static Clock &system();
};
