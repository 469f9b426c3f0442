#pragma once

#include "core/rx.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ClockTimer;

// The clock of a confirmed call: every tickMs on the current Clock the whole minutes and seconds
// since its start, each taken modulo 60 in two digits, go into the text the call screens show.
class CallClock : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 tickMs = 1000;

    // elapsed is the engine's; the clock writes it.
    explicit CallClock(Rx<QString> &elapsed, QObject *parent = nullptr);

    // From "00:00"; a clock still running is replaced.
    void start();
    // Stopped; the text stays as it was.
    void stop();
    // Stopped and back at "00:00": the call is over.
    void reset();
    bool isRunning() const;

private:
    Rx<QString> &m_elapsed;
    QPointer<ClockTimer> m_timer;
    qint64 m_seconds = 0;
};
