#include "ui/address/address_services.h"

#include "ui/address/contact_form_hooks.h"
#include "ui/address/group/group_hooks.h"
#include "ui/address/group_list_hooks.h"
#include "ui/mainpage/page_message_controller.h"

AddressServices &AddressServices::instance() {
    static AddressServices hooks = [] {
        AddressServices made;
        installGroupListHooks(made);
        setContactFormHooks(made);
        installGroupHooks(made);
        installPageMessageHooks(made);
        return made;
    }();
    return hooks;
}
