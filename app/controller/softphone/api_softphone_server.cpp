/*
 * Forwards the softphone's server requests to the shared APIController. Requests with a result
 * take a context object, watched through a QPointer: if it is destroyed before the reply, the
 * result is dropped and the callback never runs.
 */
#include "controller/softphone/api_softphone_server.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "network/api/unread_count.h"

#include <QPointer>

void ApiSoftphoneServer::callCheckWebRTC(const QString &number, QObject *context, ContactResult done) {
    // The client calls back only on success; a failure leaves the caller unnamed.
    const QPointer<QObject> guard(context);
    Get::put<APIController>()->callCheckWebRTC(
        number, [guard, done = std::move(done)](const marvik::data::ResultClassGroupInfo &reply) {
            // done gets resultData as it came, without a check for missing data.
            if (guard)
                done(reply.resultData);
        });
}

void ApiSoftphoneServer::sendLog(const QString &token, const QString &userId, const QString &message) {
    Get::put<APIController>()->sendLog(token, userId, message);
}

void ApiSoftphoneServer::getUnreadCount(QObject *context, UnreadEnded ended) {
    const QPointer<QObject> guard(context);
    askUnreadCount(
        *Get::put<APIController>(),
        [guard, ended = std::move(ended)](std::optional<qint64> count) {
            // The count is passed on even when empty, so ended must handle a missing value and not
            // take it for zero.
            if (guard)
                ended(count);
        },
        false);
}

void ApiSoftphoneServer::reloadMessageList() {
    reloadMessageListSoon(*Get::put<APIController>());
}
