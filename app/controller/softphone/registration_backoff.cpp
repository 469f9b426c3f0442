/*
 * Keeps at most one single-shot timer and the length of the next wait. failed() starts the timer,
 * its expiry runs the retry, and reset() cancels it and returns to the first delay.
 */
#include "controller/softphone/registration_backoff.h"

#include "core/clock.h"

#include <algorithm>

RegistrationBackoff::RegistrationBackoff(std::function<void()> retry, QObject *parent)
    : QObject(parent), m_retry(std::move(retry)) {}

void RegistrationBackoff::failed() {
    // One wait at a time: a retry that fails again schedules the next, longer one.
    if (waiting())
        return;
    const qint64 delay = m_delayMs;
    // The waits run 30, 60, 120, 240 and then 300 s, as the cap cuts 480.
    m_delayMs = std::min(m_delayMs * 2, maxDelayMs);
    m_timer = Clock::current().startTimer(delay, false, this, [this] {
        if (m_timer)
            m_timer->deleteLater();
        // Cleared before the retry, so one that fails at once can schedule the next wait.
        m_timer = nullptr;
        if (m_retry)
            m_retry();
    });
}

void RegistrationBackoff::registered() {
    reset();
}

void RegistrationBackoff::reset() {
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
    }
    m_timer = nullptr;
    m_delayMs = firstDelayMs;
}

bool RegistrationBackoff::waiting() const {
    return m_timer && m_timer->isActive();
}
