#pragma once

#include "ui/address/group/group_member_add_controller.h"
#include "ui/address/group/group_members.h"

#include <QPointer>
#include <QWidget>

class CustomTextField;
class PagedListView;

// "그룹원 추가": the search field, the teacher's own cards and "완료". Registers its controller when
// made and removes it when it goes.
class GroupMemberAdd : public QWidget {
    Q_OBJECT
public:
    static inline const QString emptyText = QStringLiteral("조건에 맞는 연락처 목록이 없습니다.");

    explicit GroupMemberAdd(SharedGroup group, QWidget *parent = nullptr);
    ~GroupMemberAdd() override;

    static void open(SharedGroup group);

    GroupMemberAddController *controller() const { return m_controller; }
    CustomTextField *searchField() const { return m_field; }
    PagedListView *listView() const { return m_list; }

private:
    QPointer<GroupMemberAddController> m_controller;
    CustomTextField *m_field;
    PagedListView *m_list;
};
