#pragma once

#include "core/controller.h"
#include "ui/address/group/group_members.h"

#include <QTimer>

// "그룹원 추가": the teacher's own cards 100 a page under a search keyword, the ticked ones in the order
// of ticking, and their addition to the group.
class GroupMemberAddController : public Controller {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 500;

    explicit GroupMemberAddController(SharedGroup group = std::make_shared<Rx<marvik::data::GroupData>>());

    SharedGroup groupData;
    Rx<QString> searchField;
    QString keyword;
    PagedList<marvik::data::AddressData> addressList;
    Rx<QList<marvik::data::AddressData>> pickedList;
    // Dies with the controller, so a search pending when the screen closes never runs.
    QTimer searchTimer;

    void onReady() override;
    // Every change of the field restarts the 500 ms timer; when it fires the list reloads.
    void delaySearch(const QString &text);
    // A card already in a group answers so; any other card's tick flips.
    void toggle(int index);
    void memberAdd();

    // The card's first number belongs to a group (its groupType is not "EMPTY").
    static bool isGroupMember(const marvik::data::AddressData &card);

private:
    void search();
};
