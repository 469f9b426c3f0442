#pragma once

#include "core/controller.h"
#include "ui/address/group/group_members.h"

// "그룹 편집": the group's new name and the member cards taken out, saved together by "완료".
class GroupEditController : public Controller {
    Q_OBJECT
public:
    explicit GroupEditController(SharedGroup group = std::make_shared<Rx<marvik::data::GroupData>>());

    SharedGroup groupData;
    Rx<QString> groupNameField;
    PagedList<marvik::data::AddressData> memberList;
    // The cards marked for removal, in the order of the taps; emptied once their removal is saved.
    QList<marvik::data::AddressData> removedList;

    void onInit() override;
    // Marks the card of row index for removal; nothing is sent yet.
    void remove(int index);
    // The remaining cards marked again as one card.
    void listRefresh();
    // Saves the name, then the removals; the screen stays after the success dialog.
    void groupEdit();

private:
    void renamed(const QString &name);
    static void showDone();
};
