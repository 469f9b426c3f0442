#pragma once

#include "sip/message/sip_message.h"

#include <QList>
#include <QString>

namespace marvik::sip {

// The state RFC 3261 §12 keeps for one dialog, and the in-dialog requests it makes.
struct Dialog {
    QString callId;
    QString localTag;
    QString remoteTag;
    QString localUri;  // name-addr of our side, without tag
    QString remoteUri; // name-addr of the peer, without tag
    QString remoteTarget;
    QList<QString> routeSet; // Route values in the order they are sent
    quint32 localCSeq = 0;
    quint32 remoteCSeq = 0;
    bool hasRemoteCSeq = false;

    // From our INVITE and a response with a To tag (early or confirmed).
    static Dialog fromUac(const SipMessage &invite, const SipMessage &response);
    // From an INVITE we received and the tag we answer with.
    static Dialog fromUas(const SipMessage &invite, const QString &localTag);

    // A new request in the dialog; non-ACK requests take the next CSeq.
    SipMessage makeRequest(const QString &method, const QString &contact, const QString &userAgent);
    // An ACK for the 2xx to the INVITE with the given CSeq.
    SipMessage makeAck(quint32 inviteCSeq, const QString &contact, const QString &userAgent) const;
    bool matches(const SipMessage &inDialogRequest) const;
};

} // namespace marvik::sip
