#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/group_data.h"
#include "network/data/result_group_list.h"

// "그룹 관리": every group of the current line with its member count, in the server's order.
class GroupManageController : public Controller {
    Q_OBJECT
public:
    Rx<QList<marvik::data::GroupData>> groupDataList;

    void onInit() override;
    // The groups anew; a failed request keeps what the list shows.
    void loadData();

    // The reply's groups (none when absent), marked as one card.
    static QList<marvik::data::GroupData> markedGroups(const marvik::data::ResultGroupList &reply);
};
