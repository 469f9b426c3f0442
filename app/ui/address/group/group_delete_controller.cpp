/*
 * Keeps a list of groups with ticks and turns the ticked ones into a single deletion request.
 * loadData fills the list, while toggle and allSelect change the ticks inside it. checkData reads
 * the ticks back into groupSeqList, first when askDelete decides whether to open the option popup
 * and again when deleteGroup sends the request. The popup's answer reaches the request through
 * deleteFlag, which is therefore set before deleteGroup runs.
 */
#include "ui/address/group/group_delete_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/address/address_book_refresh.h"
#include "ui/address/group/group_delete_option_popup.h"
#include "ui/address/group/group_manage_controller.h"
#include "ui/address/group/group_members.h"
#include "ui/address/group/group_parts.h"
#include "ui/dialog/common_popup.h"
#include "util/widgets/util.h"

#include <QPointer>

using marvik::data::GroupData;
using marvik::data::ResultCommon;
using marvik::data::ResultGroupList;

void GroupDeleteController::onInit() {
    deleteFlag.set(QStringLiteral("D"));
    loadData();
}

void GroupDeleteController::loadData() {
    const QPointer<GroupDeleteController> self(this);
    Get::put<APIController>()->groupList([self](const ResultGroupList &reply) {
        // The reply can arrive after the controller has gone, so the guarded pointer is tested
        // before the list is touched.
        if (!self)
            return;
        const QList<GroupData> loaded = GroupManageController::markedGroups(reply);
        self->groups.update([&loaded](QList<GroupData> &list) { list = loaded; });
    });
}

bool GroupDeleteController::isGroupModifyEnabled(const GroupData &group) {
    return GroupParts::isGroupModifyEnabled(group);
}

// With group 4 ticked, 7 unticked and 9 ticked but not modifiable, groupSeqList becomes [4] and
// the result is true.
bool GroupDeleteController::checkData() {
    QList<qint64> chosen;
    for (const GroupData &group : groups())
        if (isGroupModifyEnabled(group) && group.isSelected)
            chosen << group.groupSeq;
    groupSeqList.update([&chosen](QList<qint64> &list) { list = chosen; });
    return !chosen.isEmpty();
}

void GroupDeleteController::allSelect() {
    // Reads the flag as it stands, so the new value must be set before this call.
    const bool on = isAllSelected();
    groups.update([on](QList<GroupData> &list) {
        for (GroupData &group : list)
            if (isGroupModifyEnabled(group))
                group.isSelected = on;
    });
}

void GroupDeleteController::allSelectCheck() {
    bool all = true;
    for (const GroupData &group : groups())
        if (isGroupModifyEnabled(group) && !group.isSelected)
            all = false;
    isAllSelected.set(all);
}

void GroupDeleteController::toggle(int index) {
    if (index < 0 || index >= groups().size())
        return;
    if (!isGroupModifyEnabled(groups().at(index))) {
        Util::showToast(QStringLiteral("해당 그룹은 삭제 할 수 없습니다."));
        return;
    }
    groups.update([index](QList<GroupData> &list) { list[index].isSelected = !list[index].isSelected; });
    // Brings the flag back in line with the ticks: with two deletable groups ticked, unticking one
    // turns it false.
    allSelectCheck();
}

void GroupDeleteController::askDelete() {
    if (!checkData()) {
        Util::showToast(QStringLiteral("삭제할 그룹을 선택해 주세요."));
        return;
    }
    const QPointer<GroupDeleteController> self(this);
    showGroupDeleteOptionPopup([self](const QString &flag) {
        if (!self)
            return;
        self->deleteFlag.set(flag);
        self->deleteGroup();
    });
}

void GroupDeleteController::deleteGroup() {
    // Collects again, because the list can have been reloaded while the popup was open.
    if (!checkData())
        return;
    const QList<qint64> seqs = groupSeqList();
    const QPointer<GroupDeleteController> self(this);
    Get::put<APIController>()->deleteGroup(seqs, deleteFlag(), [self, seqs](const ResultCommon &reply) {
        // Runs without testing self: the filter and the address book must follow the deletion even
        // when this controller has gone.
        GroupMembers::forgetDeletedFilter(seqs);
        refreshAddressBook();
        CommonPopupOptions options;
        options.buttonNum = 1;
        options.onConfirmClick = [self] {
            if (self)
                self->loadData();
        };
        showPopup(commonPopup(reply.resultMessage.value_or(QString()), options));
    });
}
