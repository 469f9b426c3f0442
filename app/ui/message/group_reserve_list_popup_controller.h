#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/group_data.h"

#include <functional>

// The state of the group chooser of a group reservation: the current line's groups (no "EMPTY"
// ones) and the one tapped last. Made afresh for every opening and removed when the dialog closes.
class GroupReserveListPopupController : public Controller {
    Q_OBJECT
public:
    static inline const QString chooseToast = QStringLiteral("그룹을 선택해주세요.");
    static inline const QString noMembersToast = QStringLiteral("그룹구성원이 없습니다.");

    void onInit() override;
    void loadData();
    // Only that row is chosen.
    void select(qsizetype index);
    // "완료": a toast while nothing is chosen or the group has no members; otherwise close (the
    // dialog) and confirmEvnetForMessage.
    void confirm(const std::function<void()> &close);
    // The first number of every member card, every page; none at all opens nothing.
    void confirmEvnetForMessage();

    Rx<QList<marvik::data::GroupData>> groups;
    Rx<marvik::data::GroupData> selectedGroup;
    // Members are asked this many a page, from page 1 to the last.
    Rx<qint64> size{100};
};
