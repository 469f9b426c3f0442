/*
 * Counts the timer's ticks and writes the count as minutes and seconds into the engine's text; the
 * time shown is the number of ticks, not a difference of clock readings.
 */
#include "controller/softphone/call_clock.h"

#include "core/clock.h"

namespace {

QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// 3725 seconds show as 02:05: the minutes wrap after an hour.
QString shown(qint64 seconds) {
    return twoDigits((seconds / 60) % 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

} // namespace

CallClock::CallClock(Rx<QString> &elapsed, QObject *parent) : QObject(parent), m_elapsed(elapsed) {}

void CallClock::start() {
    m_elapsed.set(shown(0));
    stop();
    m_seconds = 0;
    m_timer = Clock::current().startTimer(tickMs, true, this, [this] { m_elapsed.set(shown(++m_seconds)); });
}

void CallClock::stop() {
    // Deleting the timer clears the QPointer, which makes isRunning() false.
    if (m_timer)
        delete m_timer;
}

void CallClock::reset() {
    stop();
    m_elapsed.set(shown(0));
}

bool CallClock::isRunning() const {
    return m_timer != nullptr;
}
