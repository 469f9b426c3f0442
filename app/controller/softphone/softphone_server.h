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
    // The unread count with its new-message dot; fire and forget.
    virtual void getUnreadCount() {}
};
