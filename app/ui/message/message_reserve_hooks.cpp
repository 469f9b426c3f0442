/*
 * Fills two hooks of the given MessageServices, so that callers can open the reservation screens
 * without including their headers.
 */
#include "ui/message/message_reserve_hooks.h"

#include "ui/message/message_reserve.h"
#include "ui/message/message_reserve_send.h"
#include "ui/message/message_services.h"

void installMessageReserveHooks(MessageServices &hooks) {
    hooks.openMessageReserve = [] { MessageReserve::open(); };
    hooks.openMessageReserveSend = [](const QVariantMap &arguments) { MessageReserveSend::open(arguments); };
}
