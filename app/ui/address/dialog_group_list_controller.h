#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/group_data.h"

// The state of the group chooser "그룹선택": the groups of the current line and the one chosen.
// Registered by the popup (find-or-create) and kept between openings; each opening starts its list
// and its choice afresh. Held until the teacher's session ends.
class GroupListPopupController : public Controller {
    Q_OBJECT
public:
    static inline const QString messageMode = QStringLiteral("message");
    static inline const QString chooseToast = QStringLiteral("그룹을 선택해주세요.");

    // Register-or-find.
    static GroupListPopupController *find();

    // A new opening in mode: filter mode starts with the tab's current group chosen, message mode
    // with none; then loadData.
    void init(const QString &mode);
    void loadData();
    // The row tap: only that row is chosen.
    void select(qsizetype index);
    // "완료": the toast while no row is chosen; otherwise closes the popup (close) and acts.
    void confirm(const QString &roomType, const std::function<void()> &close);
    void confirmEvnetForAddress();
    void confirmEventForMessage(const QString &roomType);

    bool isMessageMode() const { return mode == messageMode; }

    QString mode;
    Rx<QList<marvik::data::GroupData>> groupList;
    Rx<marvik::data::GroupData> selectedGroup;
    qint64 size = 100;

private:
    // Grows with every opening, so a reply for an earlier one is dropped.
    quint64 m_opening = 0;
};
