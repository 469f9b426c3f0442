/*
 * Holds the one process-wide set of hooks, created on first use.
 */
#include "ui/message/message_services.h"

MessageServices &MessageServices::instance() {
    static MessageServices hooks;
    return hooks;
}
