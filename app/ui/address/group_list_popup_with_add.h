#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/group_data.h"

#include <QList>
#include <QString>
#include <QWidget>

class APIController;
class CustomTextField;

// The state of "그룹선택" with its new-group row: the line's groups (those a normal contact may not
// join disabled), the "새 그룹 추가" row last, and the name typed for a new group. Made afresh at
// every opening.
class GroupListPopupWithAddController : public Controller {
    Q_OBJECT
public:
    GroupListPopupWithAddController();

    void onReady() override { loadData(); }
    void loadData();
    // A tap on row index: one selected row; a disabled row ignores it.
    void select(qsizetype index);
    // "완료": false while the dialog must stay open.
    void complete(std::function<void()> close);
    void addGroup(std::function<void()> close);

    Rx<QList<marvik::data::GroupData>> groupList;
    Rx<QString> groupName;

    static marvik::data::GroupData newGroupRow();
    static bool isDisabledGroup(const marvik::data::GroupData &group);
    static inline const QString nothingChosen = QStringLiteral("그룹을 선택해주세요.");
    static inline const QString nameMissing = QStringLiteral("추가할 그룹명을 입력해주세요.");

private:
    APIController *m_api;
};

// The dialog; registers a fresh controller. The caller shows it.
QWidget *groupListPopupWithAdd();
// One row of the chooser; the new-group row carries the name input.
QWidget *itemGroupPopupListWithAdd(GroupListPopupWithAddController *controller, qsizetype index);
// The modal dialog as the forms' "그룹 선택" opens it.
void showGroupListPopupWithAdd();
