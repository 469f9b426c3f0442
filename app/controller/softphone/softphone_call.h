#pragma once

#include "sip/session/media_session.h"

#include <QObject>
#include <QString>

// The server's wish for an incoming call, read only from a header field "X-RuzovErov" whose value
// is exactly "Logout" or "SoftphoneNoRing".
enum class SoftphoneControl { None, Logout, SoftphoneNoRing };

// One call of the agent.
class SoftphoneCall : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // User part of the remote SIP address; empty when there is none.
    virtual QString remoteUser() const = 0;
    virtual SoftphoneControl control() const = 0;
};

enum class SoftphoneCallEventKind {
    Initiated,
    Connecting,
    Progress,
    Accepted,
    Confirmed,
    Ended,
    Failed,
    None,
    Stream,
    Muted,
    Unmuted,
};

enum class SoftphoneOriginator { Local, Remote, System };

// The state record of one call-state event.
struct SoftphoneCallState {
    SoftphoneCallEventKind kind = SoftphoneCallEventKind::None;
    SoftphoneOriginator originator = SoftphoneOriginator::Local;
    marvik::media::MediaStreamPtr stream; // stream events
};
