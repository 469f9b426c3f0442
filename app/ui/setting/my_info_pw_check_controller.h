#pragma once

#include "core/controller.h"
#include "core/rx.h"

#include <QString>

// The password re-check in front of the account screen. Lives with its screen.
class MyInfoPwCheckController : public Controller {
    Q_OBJECT
public:
    MyInfoPwCheckController();

    // "확인": an empty password only asks for one; otherwise the server checks it, and on "000"
    // the account screen takes the re-check screen's place.
    void checkPassword();
    // Forgets the typed password with the screen.
    void onClose() override { password.set({}); }

    static const QString emptyMessage;

    // The password field's text as typed.
    Rx<QString> password;
};
