#pragma once

#include "controller/softphone/softphone_call.h"

#include <QList>
#include <QObject>
#include <QPointer>

class SoftphoneUserAgent;

// One call at a time: the calls the engine refused or ended by itself, whose later events are
// theirs alone. A new call beside the engine's own is refused busy, as the SIP layer refuses a
// second INVITE during a call.
class SetAsideCalls : public QObject {
    Q_OBJECT
public:
    // agent may be null: then nothing is hung up.
    explicit SetAsideCalls(SoftphoneUserAgent *agent, QObject *parent = nullptr);

    bool contains(SoftphoneCall *call) const { return m_calls.contains(call); }
    // Hung up with statusCode.
    void setAside(SoftphoneCall *call, int statusCode);
    // An event of a call that is not the engine's: a new one is refused with 486.
    void otherCallEvent(SoftphoneCall *call, const SoftphoneCallState &state);

private:
    SoftphoneUserAgent *m_agent;
    QList<QPointer<SoftphoneCall>> m_calls;
};
