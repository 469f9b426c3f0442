#pragma once

// Mouse activity outside the host's own windows, for the idle count: standby must see the
// teacher using the mouse in other programs too. On Windows the low-level mouse hook; elsewhere
// a poll of the pointer position (X11 reports no other program's input to us).

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <memory>

class IdleSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void mouseActivity();
};

// Polls the pointer every interval and reports each change of its position.
class CursorPollIdleSource : public IdleSource {
    Q_OBJECT
public:
    static constexpr int defaultIntervalMs = 1000;

    explicit CursorPollIdleSource(int intervalMs = defaultIntervalMs, QObject *parent = nullptr);
    // Polls done so far (tests wait on it to know an input went by).
    int polls() const { return m_polls; }

private:
    void poll();

    QTimer m_timer;
    QPoint m_last;
    int m_polls = 0;
};

// The desktop-wide source of this platform.
std::unique_ptr<IdleSource> createDesktopIdleSource();
