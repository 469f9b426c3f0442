#include "ui/address/address_search_hooks.h"

#include "core/navigator.h"
#include "ui/address/address_delete.h"
#include "ui/address/address_services.h"
#include "ui/address/dialog_group_list.h"
#include "ui/dialog/common_popup.h"
#include "util/navigation_service.h"

void installDeleteAndGroupHooks(AddressServices &hooks) {
    hooks.openAddressDelete = [] {
        if (Navigator *navigator = NavigationService::instance().navigatorKey())
            navigator->push(new AddressDelete);
    };
    hooks.openGroupList = [](const QString &mode, const QString &roomType) {
        showPopup(groupListPopup(mode, roomType));
    };
}
