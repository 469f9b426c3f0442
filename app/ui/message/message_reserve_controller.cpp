/*
 * Fetches the reserved messages through APIController and replaces the whole of messageList with
 * the reply, a reply without resultData giving an empty list; onInit starts the first fetch.
 */
#include "ui/message/message_reserve_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"

using marvik::data::MessageData;
using marvik::data::ResultReserveMessage;

void MessageReserveController::onInit() {
    init();
}

void MessageReserveController::init() {
    Get::put<APIController>()->getReserveMessageList(
        whileAlive(this, [this](const ResultReserveMessage &reply) {
            const QList<MessageData> rows = reply.resultData.value_or(QList<MessageData>());
            messageList.update([&rows](QList<MessageData> &list) { list = rows; });
        }));
}
