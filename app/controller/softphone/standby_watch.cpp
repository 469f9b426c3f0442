/*
 * Polls the host for idle minutes and switches the engine's listening to match. Each timer tick
 * runs StandbyCheck, whose asynchronous reply ends in followPresence. That compares the minutes
 * with the process-wide standbyTimeout, so a changed setting takes effect at the next reply
 * without restarting the timer.
 */
#include "controller/softphone/standby_watch.h"

#include "controller/softphone/softphone_neighbours.h"
#include "controller/softphone/standby_timeout.h"
#include "core/clock.h"
#include "platform/method_channel.h"
#include "util/preference.h"

StandbyWatch::StandbyWatch(SoftphoneNeighbours *neighbours,
                           std::function<marvik::platform::MethodChannel *()> hostChannel, Engine engine,
                           QObject *parent)
    : QObject(parent), m_neighbours(neighbours), m_hostChannel(std::move(hostChannel)),
      m_engine(std::move(engine)) {}

void StandbyWatch::getStandbyTime() {
    standbyTimeout = m_neighbours->standbyMinutes();
}

void StandbyWatch::standbyCheckStart() {
    // The QPointer makes repeated calls harmless: a second timer would double the checks.
    if (!m_standbyCheck)
        m_standbyCheck = Clock::current().startTimer(standbyCheckMs, true, this, [this] { StandbyCheck(); });
}

void StandbyWatch::StandbyCheck() {
    // Covers both an empty function and a channel that does not exist yet; the tick is skipped and
    // the next one tries again.
    const marvik::platform::MethodChannel *channel = m_hostChannel ? m_hostChannel() : nullptr;
    if (!channel)
        return;
    channel->invokeMethod(QStringLiteral("getStandbyCheck"), {}, this,
                          [this](const marvik::platform::MethodReply &reply) {
                              // A failed call or a reply that is no decimal text changes nothing.
                              if (reply.kind != marvik::platform::MethodReply::Kind::Success ||
                                  reply.value.typeId() != QMetaType::QString)
                                  return;
                              bool decimal = false;
                              const int idleMinutes = reply.value.toString().toInt(&decimal, 10);
                              if (decimal)
                                  followPresence(idleMinutes);
                          });
}

void StandbyWatch::followPresence(int idleMinutes) {
    // With standbyTimeout 15, a reply of 15 stops listening and 14 counts as present. With 0 the
    // first test fails, so any idle time counts as present.
    if (standbyTimeout >= 1 && idleMinutes >= standbyTimeout) {
        if (m_engine.listening())
            m_engine.closeListen();
        return;
    }
    if (m_engine.listening())
        return;
    // No user id means nobody is signed in, and listening stays off.
    const QString userId = Preference::instance().getUserId();
    // Listening may have started for another reason meanwhile.
    if (!userId.isEmpty() && !m_engine.listening())
        m_engine.startListen();
}
