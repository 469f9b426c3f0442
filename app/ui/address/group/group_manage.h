#pragma once

#include "network/data/group_data.h"
#include "ui/address/group/group_manage_controller.h"

#include <QPointer>
#include <QWidget>

class PagedListView;

// "그룹 관리": "새 그룹 추가" and the groups; "삭제" opens the delete screen. Registers its
// controller when made and removes it when it goes.
class GroupManage : public QWidget {
    Q_OBJECT
public:
    explicit GroupManage(QWidget *parent = nullptr);
    ~GroupManage() override;

    static void open();

    GroupManageController *controller() const { return m_controller; }
    PagedListView *listView() const { return m_list; }

private:
    QPointer<GroupManageController> m_controller;
    PagedListView *m_list;
};
