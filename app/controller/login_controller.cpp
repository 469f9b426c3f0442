/*
 * Sends the typed id and password to the installed sign-in service and routes its answer. A
 * success goes to SessionSetup in its login form, with errMSG() as the error popup; a rejection
 * goes to loginFailed(), which picks a popup or a toast. Without an installed service login() does
 * nothing.
 */
#include "controller/login_controller.h"

#include "controller/session_setup.h"
#include "controller/sign_in_services.h"
#include "ui/intro/sign_in_popups.h"

#include <QPointer>

using marvik::data::ResultUser;

void LoginController::login() {
    const auto &signIn = SignInServices::instance().login;
    if (!signIn)
        return;
    // Copied now, so the session stores the values that were sent even if the fields are edited
    // before the reply.
    const QString userId = id.value();
    const QString password = pw.value();
    const QPointer<LoginController> self(this);
    signIn(
        userId, password,
        [self, userId, password](const ResultUser &reply) {
            // The screen has closed meanwhile: nothing typed there is stored.
            if (!self || self->isClosed())
                return;
            SessionSetup::Origin origin;
            origin.form = SessionSetup::Form::Login;
            origin.userId = userId;
            origin.password = password;
            origin.errorPopup = [](const QString &text) { errMSG(text); };
            SessionSetup::run(reply, origin);
        },
        [self](const ResultUser &reply) {
            if (self && !self->isClosed())
                loginFailed(reply);
        });
}

void LoginController::loginFailed(const ResultUser &reply) {
    const QString message = reply.resultMessage.value_or(QString());
    // A failure that still carries code "200" gets the popup; other codes, or none, get the toast.
    if (reply.resultCode.value_or(QString()) == QLatin1String("200"))
        errMSG(message);
    else
        showSignInToast(message);
}

void LoginController::errMSG(const QString &text, std::function<void()> onConfirmClick) {
    showSignInError(text, std::move(onConfirmClick));
}
