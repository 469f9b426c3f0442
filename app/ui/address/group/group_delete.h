#pragma once

#include "network/data/group_data.h"
#include "ui/address/group/group_delete_controller.h"

#include <QPointer>
#include <QWidget>

class PagedListView;

// "그룹 삭제": "전체 선택", the groups with their ticks, and "삭제". Registers its controller when made
// and removes it when it goes.
class GroupDelete : public QWidget {
    Q_OBJECT
public:
    explicit GroupDelete(QWidget *parent = nullptr);
    ~GroupDelete() override;

    static void open();

    GroupDeleteController *controller() const { return m_controller; }
    PagedListView *listView() const { return m_list; }

private:
    QPointer<GroupDeleteController> m_controller;
    PagedListView *m_list;
};
