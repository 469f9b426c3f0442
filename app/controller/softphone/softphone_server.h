#pragma once

#include "network/data/contact_mobile.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The service calls the calling engine makes. ApiSoftphoneServer sends them through APIController;
// tests record them.
class SoftphoneServer {
public:
    using ContactResult = std::function<void(const std::optional<marvik::data::ContactMobile> &contact)>;

    virtual ~SoftphoneServer() = default;

    // The contact that owns number. done runs only while context lives, with no contact when the
    // reply has none or the request failed; errors are never shown.
    virtual void callCheckWebRTC(const QString &number, QObject *context, ContactResult done) = 0;
    // Fire and forget: no indicator, no popup, the outcome is not looked at.
    virtual void sendLog(const QString &token, const QString &userId, const QString &message) = 0;
    using UnreadEnded = std::function<void(std::optional<qint64> count)>;
    // The unread count with its new-message dot, leaving the message list alone. ended runs once,
    // later and only while context lives, when the request is over whatever its outcome, with
    // the count when one was read; errors are never shown.
    virtual void getUnreadCount(QObject *context, UnreadEnded ended) = 0;
    // The message list's first page, 500 ms later (the count found unread messages).
    virtual void reloadMessageList() = 0;
};
