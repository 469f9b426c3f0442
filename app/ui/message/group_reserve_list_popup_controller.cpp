/*
 * Loads the groups, keeps one of them marked as chosen and, on confirmation, collects that group's
 * member numbers and passes them to the reservation screen. The API reply fills groups, select
 * copies one row into selectedGroup, and confirm looks only at that copy. So select has to run
 * before confirm can get past its first toast.
 */
#include "ui/message/group_reserve_list_popup_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/address/group_member_numbers.h"
#include "ui/common/run_hook.h"
#include "ui/message/message_services.h"
#include "util/widgets/util.h"

using marvik::data::GroupData;
using marvik::data::ResultGroupList;

void GroupReserveListPopupController::onInit() {
    loadData();
}

void GroupReserveListPopupController::loadData() {
    Get::put<APIController>()->groupList(whileAlive(this, [this](const ResultGroupList &reply) {
        // A reply without data counts as an empty list, so it clears the rows held before.
        QList<GroupData> listed = reply.resultData.value_or(QList<GroupData>());
        listed.removeIf([](const GroupData &g) { return g.groupType == QStringLiteral("EMPTY"); });
        groups.update([&listed](QList<GroupData> &held) { held = std::move(listed); });
    }));
}

void GroupReserveListPopupController::select(qsizetype index) {
    if (index < 0 || index >= groups().size())
        return;
    groups.update([index](QList<GroupData> &list) {
        for (qsizetype i = 0; i < list.size(); ++i)
            list[i].isSelected = i == index;
    });
    // Copied after the flags are set: the copy must carry isSelected as true, because confirm
    // tests that flag.
    selectedGroup.update([this, index](GroupData &held) { held = groups()[index]; });
}

void GroupReserveListPopupController::confirm(const std::function<void()> &close) {
    if (!selectedGroup().isSelected) {
        Util::showToast(chooseToast);
        return;
    }
    if (selectedGroup().groupContactCount == 0) {
        Util::showToast(noMembersToast);
        return;
    }
    // close runs first, yet the next call still reads selectedGroup and size, so close must not
    // destroy this controller before it returns.
    if (close)
        close();
    confirmEvnetForMessage();
}

void GroupReserveListPopupController::confirmEvnetForMessage() {
    // The chooser is gone by the time the members arrive: the reply goes to the client's session,
    // which drops it when the teacher has signed out.
    GroupMemberNumbers::collect(
        selectedGroup().groupSeq, Get::put<APIController>(),
        [](const GroupMemberNumbers::Numbers &numbers) {
            // confirm already turned away a count of 0, but the collected numbers can still be
            // empty.
            if (numbers.isEmpty()) {
                Util::showToast(noMembersToast);
                return;
            }
            runHook(MessageServices::instance().openMessageReserveSend,
                    QVariantMap{{QStringLiteral("opponents"), QVariant::fromValue(numbers)},
                                {QStringLiteral("messageRoomType"), QStringLiteral("CONTACT")}});
        },
        {}, size());
}
