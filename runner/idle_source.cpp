/*
 * Reports mouse use by comparing the pointer position at each timer tick with the last one seen;
 * clicks and wheel turns on a still pointer give no signal.
 */
#include "runner/idle_source.h"

#include <QCursor>

CursorPollIdleSource::CursorPollIdleSource(int intervalMs, QObject *parent)
    : IdleSource(parent), m_last(QCursor::pos()) {
    connect(&m_timer, &QTimer::timeout, this, &CursorPollIdleSource::poll);
    m_timer.start(intervalMs);
}

void CursorPollIdleSource::poll() {
    const QPoint now = QCursor::pos();
    ++m_polls;
    if (now == m_last)
        return;
    m_last = now;
    Q_EMIT mouseActivity();
}

#ifndef Q_OS_WIN
std::unique_ptr<IdleSource> createDesktopIdleSource() {
    return std::make_unique<CursorPollIdleSource>();
}
#endif
