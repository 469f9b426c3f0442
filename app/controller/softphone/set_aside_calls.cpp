/*
 * Remembers the calls it hangs up, so that their later events can be told from the engine's own.
 */
#include "controller/softphone/set_aside_calls.h"

#include "controller/softphone/softphone_user_agent.h"

SetAsideCalls::SetAsideCalls(SoftphoneUserAgent *agent, QObject *parent) : QObject(parent), m_agent(agent) {}

void SetAsideCalls::setAside(SoftphoneCall *call, int statusCode) {
    // Destroyed calls have turned null; they are dropped here.
    m_calls.removeAll(nullptr);
    // Listed before the hangup, so events raised during it already find the call.
    m_calls.append(call);
    if (m_agent)
        m_agent->hangup(call, statusCode);
}

void SetAsideCalls::otherCallEvent(SoftphoneCall *call, const SoftphoneCallState &state) {
    if (state.kind == SoftphoneCallEventKind::Initiated && !contains(call))
        setAside(call, 486);
}
