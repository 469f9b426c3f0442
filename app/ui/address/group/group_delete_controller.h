#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/group_data.h"

// "그룹 삭제": every group, ticks on the deletable ones, and one deletion of all ticked groups.
class GroupDeleteController : public Controller {
    Q_OBJECT
public:
    Rx<QList<marvik::data::GroupData>> groups;
    Rx<QList<qint64>> groupSeqList;
    Rx<bool> isAllSelected{false};
    Rx<QString> deleteFlag{QStringLiteral("D")};

    void onInit() override;
    void loadData();

    static bool isGroupModifyEnabled(const marvik::data::GroupData &group);
    // Rebuilds groupSeqList from the ticked deletable groups in list order; whether there is one.
    bool checkData();
    // Every deletable group takes the all-selected flag.
    void allSelect();
    // The all-selected flag: every deletable group is ticked (true when there is none).
    void allSelectCheck();
    // A row's tap: a deletable group's tick flips; any other answers that it cannot be deleted.
    void toggle(int index);
    // "삭제": nothing ticked answers so; otherwise the option popup, whose answer runs deleteGroup.
    void askDelete();
    void deleteGroup();
};
