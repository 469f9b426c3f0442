#pragma once

#include "network/data/group_data.h"
#include "ui/group/group_delete_controller.h"

#include <QPointer>
#include <QWidget>

class PagedListView;

// The row of a group on the delete screen: tick, name (grey when it cannot be deleted) and count;
// a tap asks the registered GroupDeleteController to flip row index.
QWidget *itemGroupCheckList(const marvik::data::GroupData &group, int index);

// "그룹 삭제": "전체 선택", the groups with their ticks, and "삭제". Registers its controller when made
// and removes it when it goes.
class GroupDelete : public QWidget {
    Q_OBJECT
public:
    explicit GroupDelete(QWidget *parent = nullptr);
    ~GroupDelete() override;

    GroupDeleteController *controller() const { return m_controller; }
    PagedListView *listView() const { return m_list; }

private:
    QPointer<GroupDeleteController> m_controller;
    PagedListView *m_list;
};
