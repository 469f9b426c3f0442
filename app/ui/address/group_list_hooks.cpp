/*
 * Sets the openGroupList hook to show the group chooser popup for the given mode and room type.
 */
#include "ui/address/group_list_hooks.h"

#include "ui/address/address_services.h"
#include "ui/address/dialog_group_list.h"
#include "ui/dialog/common_popup.h"

void installGroupListHooks(AddressServices &hooks) {
    hooks.openGroupList = [](const QString &mode, const QString &roomType) {
        showPopup(groupListPopup(mode, roomType));
    };
}
