/*
 * Keeps the set of listeners and hands each agent event to them in the order they joined. Concrete
 * agents call the notify methods, which loop over a copy because a listener may change the set
 * while handling an event.
 */
#include "controller/softphone/softphone_user_agent.h"

void SoftphoneUserAgent::addListener(SoftphoneAgentListener *listener) {
    if (listener && !m_listeners.contains(listener))
        m_listeners.append(listener);
}

void SoftphoneUserAgent::removeListener(SoftphoneAgentListener *listener) {
    m_listeners.removeAll(listener);
}

void SoftphoneUserAgent::notifyCallState(SoftphoneCall *call, const SoftphoneCallState &state) {
    // A listener may cause the call to be deleted; the guard then turns null and the remaining
    // listeners are skipped.
    const QPointer<SoftphoneCall> guard(call);
    for (SoftphoneAgentListener *listener : QList(m_listeners)) {
        if (m_listeners.contains(listener) && guard)
            listener->callStateChanged(call, state);
    }
}

void SoftphoneUserAgent::notifyRegistration(SoftphoneRegistrationState state) {
    for (SoftphoneAgentListener *listener : QList(m_listeners)) {
        if (m_listeners.contains(listener))
            listener->registrationStateChanged(state);
    }
}

void SoftphoneUserAgent::notifyNewMessage(const SoftphoneNewMessage &message) {
    for (SoftphoneAgentListener *listener : QList(m_listeners)) {
        if (m_listeners.contains(listener))
            listener->onNewMessage(message);
    }
}
