#include "ui/message/message_services.h"

#include "ui/mainpage/page_message_controller.h"
#include "ui/message/message_reserve_hooks.h"
#include "ui/message/receiver_hooks.h"

MessageServices &MessageServices::instance() {
    static MessageServices hooks = [] {
        MessageServices made;
        installReceiverHooks(made);
        installPageMessageHooks(made);
        installMessageReserveHooks(made);
        return made;
    }();
    return hooks;
}
