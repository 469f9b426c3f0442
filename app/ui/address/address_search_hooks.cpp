/*
 * Points the delete hook at the delete screen's opener and the group hook at a popup built anew
 * for each call.
 */
#include "ui/address/address_search_hooks.h"

#include "ui/address/address_delete.h"
#include "ui/address/address_services.h"
#include "ui/address/group_list_popup.h"
#include "ui/dialog/common_popup.h"

void installDeleteAndGroupHooks(AddressServices &hooks) {
    hooks.openAddressDelete = AddressDelete::open;
    hooks.openGroupList = [](const QString &mode, const QString &roomType) {
        showPopup(groupListPopup(mode, roomType));
    };
}
