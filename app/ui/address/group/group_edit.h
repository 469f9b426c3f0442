#pragma once

#include "ui/address/group/group_edit_controller.h"
#include "ui/address/group/group_members.h"

#include <QPointer>
#include <QWidget>

class CustomTextField;
class PagedListView;

// "그룹 편집": the name field with its clear button, the member cards with their delete icons, and
// "완료". Registers its controller when made and removes it when it goes.
class GroupEdit : public QWidget {
    Q_OBJECT
public:
    static inline const QString emptyText = QStringLiteral("편집할 연락처 목록이 없습니다.");

    explicit GroupEdit(SharedGroup group, QWidget *parent = nullptr);
    ~GroupEdit() override;

    static void open(SharedGroup group);

    GroupEditController *controller() const { return m_controller; }
    CustomTextField *nameField() const { return m_field; }
    PagedListView *listView() const { return m_list; }

private:
    QWidget *groupAddAddressDelete(int index);

    QPointer<GroupEditController> m_controller;
    CustomTextField *m_field;
    PagedListView *m_list;
};
