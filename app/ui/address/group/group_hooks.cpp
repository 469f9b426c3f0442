/*
 * Connects the address book's refresh to the group screens: the hooks look up the controllers when
 * called, and a screen without a registered controller is skipped.
 */
#include "ui/address/group/group_hooks.h"

#include "core/get.h"
#include "ui/address/address_services.h"
#include "ui/address/group/group_detail_controller.h"
#include "ui/address/group/group_manage_controller.h"

void installGroupHooks(AddressServices &hooks) {
    hooks.refreshGroupDetail = [] {
        if (auto *detail = Get::existing<GroupDetailController>())
            detail->init();
    };
    hooks.refreshGroupManage = [] {
        if (auto *manage = Get::existing<GroupManageController>())
            manage->loadData();
    };
}
