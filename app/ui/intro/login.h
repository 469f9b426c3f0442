#pragma once

#include "controller/login_controller.h"
#include "core/widgets/page.h"

#include <QPointer>
#include <QUrl>

class CustomTextField;

// The login screen over the intro screen: the user id (her mobile number, digits only) and the
// password, the links to the password-reset and sign-up pages, and the button "로그인".
class Login : public Page {
    Q_OBJECT
public:
    explicit Login(QWidget *parent = nullptr);

    static void open();

    static QUrl passwordResetUrl();

    // The button "로그인" and Enter in the password field.
    void login();

    LoginController *controller() const { return m_controller; }
    CustomTextField *idField() const { return m_id; }
    CustomTextField *passwordField() const { return m_password; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildBody();
    QWidget *buildLinks(QWidget *parent);

    QPointer<LoginController> m_controller;
    CustomTextField *m_id = nullptr;
    CustomTextField *m_password = nullptr;
    bool m_focused = false;
};
