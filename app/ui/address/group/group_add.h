#pragma once

#include "ui/address/group/group_add_controller.h"
#include <QPointer>
#include <QWidget>

class CustomTextField;

// "새 그룹 추가": the name field and "완료". Registers its controller when made and removes it when
// it goes.
class GroupAdd : public QWidget {
    Q_OBJECT
public:
    explicit GroupAdd(QWidget *parent = nullptr);
    ~GroupAdd() override;

    static void open();

    GroupAddController *controller() const { return m_controller; }
    CustomTextField *nameField() const { return m_field; }

private:
    QPointer<GroupAddController> m_controller;
    CustomTextField *m_field;
};
