#include "ui/address/address_services.h"

#include "ui/address/address_search_hooks.h"

AddressServices &AddressServices::instance() {
    static AddressServices hooks = [] {
        AddressServices made;
        installDeleteAndGroupHooks(made);
        return made;
    }();
    return hooks;
}
