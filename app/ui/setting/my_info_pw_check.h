#pragma once

#include "core/widgets/page.h"
#include "ui/setting/my_info_pw_check_controller.h"

#include <QPointer>

class CustomTextField;

// "기본 정보" behind the settings tab: the teacher types her password once more before her account
// is shown.
class MyInfoPwCheck : public Page {
    Q_OBJECT
public:
    explicit MyInfoPwCheck(QWidget *parent = nullptr);

    static void open();

    MyInfoPwCheckController *controller() const { return m_controller; }
    CustomTextField *passwordField() const { return m_password; }

private:
    QWidget *buildBody();

    QPointer<MyInfoPwCheckController> m_controller;
    CustomTextField *m_password = nullptr;
};
