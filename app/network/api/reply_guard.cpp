#include "network/api/reply_guard.h"

#include "core/clock.h"

#include <QNetworkReply>

namespace {

const char *const oversizeProperty = "marvikOversize";
const char *const overdueProperty = "marvikOverdue";

// The first reason wins: aborting reports progress and finishes the reply once more.
void end(QNetworkReply *reply, const char *reason) {
    if (reply->property(oversizeProperty).toBool() || reply->property(overdueProperty).toBool())
        return;
    reply->setProperty(reason, true);
    reply->abort();
}

} // namespace

namespace ReplyGuard {

void watch(QNetworkReply *reply, qint64 maxBytes, qint64 deadlineMs) {
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes](qint64 received, qint64 announced) {
                         if (received > maxBytes || announced > maxBytes)
                             end(reply, oversizeProperty);
                     });
    // The timer is the reply's child and dies with it.
    Clock::current().startTimer(deadlineMs, false, reply, [reply] {
        if (reply->isRunning())
            end(reply, overdueProperty);
    });
}

bool wasOversize(const QNetworkReply *reply) {
    return reply->property(oversizeProperty).toBool();
}

bool wasOverdue(const QNetworkReply *reply) {
    return reply->property(overdueProperty).toBool();
}

} // namespace ReplyGuard
