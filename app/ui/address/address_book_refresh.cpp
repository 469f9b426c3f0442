#include "ui/address/address_book_refresh.h"

#include "core/get.h"
#include "ui/address/address_services.h"
#include "ui/mainpage/page_address_controller.h"
#include "ui/mainpage/page_call_controller.h"
#include "ui/message/message_services.h"

void refreshAddressBook(AddressRefresh steps) {
    const AddressServices &hooks = AddressServices::instance();
    if (steps == AddressRefresh::TabFirst)
        PageAddressController::arrive();
    runHook(hooks.refreshGroupDetail);
    runHook(hooks.refreshGroupManage);
    if (steps != AddressRefresh::TabFirst)
        if (auto *tab = Get::existing<PageAddressController>())
            tab->init();
    if (steps == AddressRefresh::GroupsAndTab)
        return;
    if (auto *calls = Get::existing<PageCallController>())
        calls->init();
    runHook(MessageServices::instance().initMessageList);
}
