#pragma once

#include "sip/session/media_session.h"

#include <QMetaType>
#include <QString>

namespace marvik::sip {

// One step of a call as the calling engine sees it. Per call the kinds come in
// this order: Initiated, [Stream local], Connecting (outgoing), Progress...,
// Accepted, Confirmed, then Ended or Failed; Stream remote, Muted and Unmuted
// whenever they happen. Initiated is always first, Ended/Failed always last.
struct CallEvent {
    enum class Kind {
        Initiated,
        Connecting,
        Progress,
        Accepted,
        Confirmed,
        Ended,
        Failed,
        Stream,
        Muted,
        Unmuted
    };
    enum class Originator { Local, Remote, System };

    Kind kind = Kind::Initiated;
    Originator originator = Originator::Local;
    media::MediaStreamPtr stream; // Stream
    int statusCode = 0;           // the response behind Progress / Accepted / Failed, when there is one
    QString reason; // Ended / Failed: "BYE", "Canceled", "Rejected", "Busy", "Connection Error"...
};

} // namespace marvik::sip

Q_DECLARE_METATYPE(marvik::sip::CallEvent)
