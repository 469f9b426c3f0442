#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/result_user.h"

#include <functional>

// The state of the login screen: what the teacher typed. It lives as long as the screen.
class LoginController : public Controller {
    Q_OBJECT
public:
    // Signs in with id and pw exactly as typed (empty values too); a success sets up the session
    // in its login-screen form, which first stores the two values for the automatic sign-in.
    void login();

    // One-button popup with the negative icon; onConfirmClick runs after it closed.
    static void errMSG(const QString &text, std::function<void()> onConfirmClick = {});

    Rx<QString> id;
    Rx<QString> pw;

private:
    static void loginFailed(const marvik::data::ResultUser &reply);
};
