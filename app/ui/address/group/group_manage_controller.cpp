/*
 * Requests the group list when the controller starts and publishes the reply, marked as one card,
 * through groupDataList; each further loadData replaces the whole list.
 */
#include "ui/address/group/group_manage_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/address/group/group_parts.h"

#include <QPointer>

using marvik::data::GroupData;
using marvik::data::ResultGroupList;

void GroupManageController::onInit() {
    loadData();
}

void GroupManageController::loadData() {
    const QPointer<GroupManageController> self(this);
    Get::put<APIController>()->groupList([self](const ResultGroupList &reply) {
        // The reply can arrive after the screen has removed its controller.
        if (!self)
            return;
        const QList<GroupData> groups = markedGroups(reply);
        self->groupDataList.update([&groups](QList<GroupData> &list) { list = groups; });
    });
}

QList<GroupData> GroupManageController::markedGroups(const ResultGroupList &reply) {
    QList<GroupData> groups = reply.resultData.value_or(QList<GroupData>());
    GroupParts::markAll(groups);
    return groups;
}
