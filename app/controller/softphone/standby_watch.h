#pragma once

#include "core/rx.h"

#include <QObject>
#include <QPointer>

#include <functional>

class ClockTimer;
class SoftphoneNeighbours;
namespace marvik::platform {
class MethodChannel;
} // namespace marvik::platform

// The idle check: every standbyCheckMs the host tells the minutes without mouse activity. Away for
// the standby minutes (standbyTimeout) the engine stops listening; present again, with a user
// signed in, it listens again. The check runs on the current Clock.
class StandbyWatch : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 standbyCheckMs = 10000;

    // The engine's side: whether it listens, and how it stops and starts.
    struct Engine {
        const Rx<bool> &listening;
        std::function<void()> closeListen;
        std::function<void()> startListen;
    };
    // hostChannel is looked up at each check: the channel comes with the start-up.
    StandbyWatch(SoftphoneNeighbours *neighbours,
                 std::function<marvik::platform::MethodChannel *()> hostChannel, Engine engine,
                 QObject *parent = nullptr);

    // standbyTimeout from the PC options as they are now.
    void getStandbyTime();
    // The periodic check, started once and never stopped.
    void standbyCheckStart();
    void StandbyCheck();

private:
    // Away for the standby minutes: stop listening; present (or standby off): listen again.
    void followPresence(int idleMinutes);

    SoftphoneNeighbours *m_neighbours;
    std::function<marvik::platform::MethodChannel *()> m_hostChannel;
    Engine m_engine;
    QPointer<ClockTimer> m_standbyCheck;
};
