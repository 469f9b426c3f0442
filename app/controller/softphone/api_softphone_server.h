#pragma once

#include "controller/softphone/softphone_server.h"

// The engine's service calls through the one APIController (found or created at each call).
class ApiSoftphoneServer : public SoftphoneServer {
public:
    void callCheckWebRTC(const QString &number, QObject *context, ContactResult done) override;
    void sendLog(const QString &token, const QString &userId, const QString &message) override;
    void getUnreadCount(QObject *context, UnreadEnded ended) override;
    void reloadMessageList() override;
};
