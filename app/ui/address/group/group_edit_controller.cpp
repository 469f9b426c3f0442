/*
 * Collects a new name and member removals for a group and saves them in two requests, one after
 * the other. The name goes first, and the removals are sent from its reply, so they are not sent
 * if that reply does not come. The group's holder is shared with the screen that opened this one,
 * which thereby sees the new name.
 */
#include "ui/address/group/group_edit_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/address/address_book_refresh.h"
#include "ui/address/group/group_parts.h"
#include "ui/dialog/common_popup.h"
#include "util/widgets/util.h"

#include <QPointer>

using marvik::data::AddressData;
using marvik::data::GroupData;
using marvik::data::ResultCommon;

// fetch reads the member groupData, which is declared before memberList and therefore already
// filled from the moved parameter.
GroupEditController::GroupEditController(SharedGroup group)
    : groupData(std::move(group)),
      memberList(this, PageMerges::byCard<AddressData>(), GroupMembers::fetch(groupData)) {}

void GroupEditController::onInit() {
    groupNameField.set(groupData->value().groupName.value_or(QString()));
    memberList.reload();
}

void GroupEditController::remove(int index) {
    if (index < 0 || index >= memberList.rows().size())
        return;
    // The card is copied out before removeAt, after which this index belongs to the next card.
    removedList.append(memberList.rows().at(index));
    memberList.rows.update([index](QList<AddressData> &rows) { rows.removeAt(index); });
    listRefresh();
}

void GroupEditController::listRefresh() {
    memberList.rows.update([](QList<AddressData> &rows) { GroupParts::markAll(rows); });
}

void GroupEditController::groupEdit() {
    const QString name = groupNameField().trimmed();
    if (name.isEmpty()) {
        Util::showToast(QStringLiteral("변경할 그룹명을 입력해주세요."));
        return;
    }
    const qint64 groupSeq = groupData->value().groupSeq;
    const QPointer<GroupEditController> self(this);
    Get::put<APIController>()->groupEdit(name, groupSeq, [self, groupSeq](const ResultCommon &) {
        if (!self)
            return;
        // The name is saved now, whatever becomes of the removals.
        self->renamed(self->groupNameField().trimmed());
        if (self->removedList.isEmpty()) {
            refreshAddressBook();
            showDone();
            return;
        }
        // Cards 11 and 12, removed in that order, are sent as [11, 12].
        QList<qint64> cards;
        for (const AddressData &card : self->removedList)
            cards << card.clazzSeq;
        Get::put<APIController>()->deleteMember(cards, groupSeq, [self](const ResultCommon &) {
            if (self)
                self->removedList.clear();
            refreshAddressBook(AddressRefresh::GroupsAndTab);
            showDone();
        });
    });
}

void GroupEditController::renamed(const QString &name) {
    groupData->update([&name](GroupData &group) { group.groupName = name; });
    GroupMembers::renameFilter(groupData->value().groupSeq, name);
}

void GroupEditController::showDone() {
    CommonPopupOptions options;
    options.buttonNum = 1;
    showPopup(commonPopup(QStringLiteral("그룹 편집이 완료되었습니다."), options));
}
