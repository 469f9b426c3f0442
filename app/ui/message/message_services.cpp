#include "ui/message/message_services.h"

#include "ui/mainpage/page_message_controller.h"

MessageServices &MessageServices::instance() {
    static MessageServices hooks = [] {
        MessageServices made;
        installPageMessageHooks(made);
        return made;
    }();
    return hooks;
}
