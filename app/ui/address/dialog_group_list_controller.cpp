/*
 * Loads the groups for the chooser, tracks the chosen one and carries out the confirmed choice.
 * init() settles the starting choice and then requests the list, and the reply ticks the row that
 * matches it. The choice is held twice, as a tick in groupList and as a copy in selectedGroup, and
 * confirm() wants both. Depending on the mode, it then changes the contacts filter or collects the
 * group's numbers for a conversation.
 */
#include "ui/address/dialog_group_list_controller.h"

#include "controller/session_end.h"
#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/address/address_services.h"
#include "ui/address/group_member_numbers.h"
#include "ui/mainpage/page_address_controller.h"
#include "util/preference.h"
#include "util/widgets/util.h"

#include <QPointer>

using marvik::data::GroupData;
using marvik::data::ResultGroupList;

GroupListPopupController *GroupListPopupController::find() {
    SessionEnd::holdsTeacherData<GroupListPopupController>();
    return Get::put<GroupListPopupController>();
}

void GroupListPopupController::init(const QString &openedMode) {
    // Has to come before loadData(), which captures the new value to recognise its own reply.
    ++m_opening;
    mode = openedMode;
    GroupData chosen;
    if (!isMessageMode()) {
        // A living contacts tab knows its current filter. Without one, the stored group is the
        // starting choice.
        if (const auto *tab = Get::existing<PageAddressController>()) {
            chosen = tab->filterGroup();
        } else {
            const Preference &prefs = Preference::instance();
            chosen.groupSeq = prefs.getGroupSeq();
            chosen.groupName = prefs.getGroupName();
        }
        // The current group counts as chosen until another row is tapped.
        chosen.isSelected = true;
    }
    // Set before the request, because the reply compares its rows with this choice.
    selectedGroup.update([&chosen](GroupData &held) { held = chosen; });
    // Until the reply arrives there is no ticked row, so confirm() shows the toast even though
    // filter mode already holds a chosen group.
    groupList.update([](QList<GroupData> &list) { list.clear(); });
    loadData();
}

void GroupListPopupController::loadData() {
    const QPointer<GroupListPopupController> self(this);
    const quint64 opening = m_opening;
    Get::put<APIController>()->groupList([self, opening](const ResultGroupList &reply) {
        if (!self || opening != self->m_opening)
            return;
        // A reply without data counts as an empty list. Filter mode still gets its "전체" row below.
        QList<GroupData> groups = reply.resultData.value_or(QList<GroupData>());
        if (self->isMessageMode()) {
            groups.removeIf([](const GroupData &g) { return g.groupType == QStringLiteral("EMPTY"); });
        } else {
            // Always offered, so a filter on a group that is gone can be left.
            groups.prepend(GroupData{.groupSeq = 0, .groupName = QStringLiteral("전체")});
        }
        const GroupData &chosen = self->selectedGroup();
        // A chosen groupSeq of 7 ticks the row with 7, while 0 or a negative value ticks the "전체"
        // row, whose groupSeq is 0. If group 7 no longer exists, no row is ticked and the user has
        // to pick one.
        for (GroupData &g : groups)
            g.isSelected = chosen.isSelected &&
                           (g.groupSeq == chosen.groupSeq || (chosen.groupSeq <= 0 && g.groupSeq == 0));
        self->groupList.update([&groups](QList<GroupData> &list) { list = std::move(groups); });
    });
}

void GroupListPopupController::select(qsizetype index) {
    // Row taps are delivered later through the event loop, so the list may have been cleared or
    // become shorter since. Such an index is ignored.
    if (index < 0 || index >= groupList().size())
        return;
    groupList.update([index](QList<GroupData> &list) {
        for (qsizetype i = 0; i < list.size(); ++i)
            list[i].isSelected = i == index;
    });
    // Copied after the marks were set, so the copy has isSelected true, which confirm() checks.
    selectedGroup.update([this, index](GroupData &held) { held = groupList()[index]; });
}

void GroupListPopupController::confirm(const QString &roomType, const std::function<void()> &close) {
    // Only a row ticked on screen counts.
    const bool shown =
        std::any_of(groupList().begin(), groupList().end(), [](const GroupData &g) { return g.isSelected; });
    // selectedGroup alone is not enough: in filter mode it is marked from the start, even while
    // the list is still loading or when its group has no row.
    if (!shown || !selectedGroup().isSelected) {
        Util::showToast(chooseToast);
        return;
    }
    if (close)
        close();
    if (isMessageMode())
        confirmEventForMessage(roomType);
    else
        confirmEvnetForAddress();
}

void GroupListPopupController::confirmEvnetForAddress() {
    const GroupData chosen = selectedGroup();
    Preference &prefs = Preference::instance();
    // Stored before the tab is looked up, since a newly created tab controller takes its filter
    // from these values. A missing or empty name is stored as "전체".
    prefs.setGroupSeq(chosen.groupSeq);
    prefs.setGroupName(chosen.groupName && !chosen.groupName->isEmpty() ? *chosen.groupName
                                                                        : QStringLiteral("전체"));
    if (auto *tab = Get::existing<PageAddressController>())
        tab->chooseFilter(chosen);
    else
        // A new tab controller reads the stored group and loads its first page.
        PageAddressController::arrive();
}

void GroupListPopupController::confirmEventForMessage(const QString &roomType) {
    // Collecting the numbers finishes later. If the chooser has been opened again in the meantime,
    // the counter has moved on and the result is dropped, so no conversation opens for the earlier
    // choice.
    const quint64 opening = m_opening;
    const QPointer<GroupListPopupController> self(this);
    GroupMemberNumbers::collect(
        selectedGroup().groupSeq, this,
        [self, roomType, opening](const GroupMemberNumbers::Numbers &numbers) {
            if (self && opening == self->m_opening)
                runHook(AddressServices::instance().toMessageDetailToGroup, numbers, roomType);
        },
        {}, size);
}
