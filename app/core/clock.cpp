#include "core/clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

class SystemTimer : public ClockTimer {
public:
    SystemTimer(qint64 intervalMs, bool repeating, QObject *context, std::function<void()> fire)
        : ClockTimer(context) {
        m_timer.setSingleShot(!repeating);
        m_timer.setInterval(std::chrono::milliseconds(intervalMs));
        QObject::connect(&m_timer, &QTimer::timeout, this, [f = std::move(fire)] { f(); });
        m_timer.start();
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemClock : public Clock {
public:
    SystemClock() { m_elapsed.start(); }
    qint64 monotonicMs() const override { return m_elapsed.elapsed(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    ClockTimer *startTimer(qint64 intervalMs, bool repeating, QObject *context,
                           std::function<void()> fire) override {
        return new SystemTimer(intervalMs, repeating, context, std::move(fire));
    }

private:
    QElapsedTimer m_elapsed;
};

Clock *currentClock = nullptr;

} // namespace

Clock &Clock::system() {
    static SystemClock clock;
    return clock;
}

Clock &Clock::current() {
    return currentClock ? *currentClock : system();
}

void Clock::setCurrent(Clock *clock) {
    currentClock = clock;
}
