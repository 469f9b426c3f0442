#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

class APIController;

// The unread count for a caller that must know when the request is over (the new-message notices
// keep one in flight): the new-message dot as APIController::getUnreadCount sets it, but the message
// list is reloaded only when reloadList is true. onEnd runs once, on a later turn of the event
// loop, whatever the outcome, with the count when one was read.
void askUnreadCount(APIController &api, std::function<void(std::optional<qint64> count)> onEnd,
                    bool reloadList);
// The message list's first page 500 ms later (the unread count found unread messages).
void reloadMessageListSoon(APIController &api);
