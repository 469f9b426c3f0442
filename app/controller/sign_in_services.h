#pragma once

#include "network/data/result_user.h"

#include <QMap>
#include <QString>

#include <functional>

class QObject;
class QWidget;

// What the sign-in screens reach beyond themselves: the REST client's sign-in, the intro's version
// check, the calling engine, the home screen and the end of the program. The wiring sets the
// application's own; tests replace them for a scope.
struct SignInServices {
    using LoginCallback = std::function<void(const marvik::data::ResultUser &reply)>;

    // The intro's version check. onInit: the first check 1 s after the intro starts (and the
    // periodic one); onResumed: a check on resumption. Both end in init wherever no update is
    // offered, and never once the intro context is gone.
    struct VersionCheck {
        std::function<void()> onInit;
        std::function<void()> onResumed;
    };

    // APIController.login: the busy indicator while under way (closed by the client itself);
    // onFail gets the reply of every rejected or failed sign-in.
    std::function<void(const QString &userId, const QString &password, LoginCallback onSuccess,
                       LoginCallback onFail)>
        login;
    std::function<VersionCheck(QObject *introContext, std::function<void()> init)> versionCheck;
    // Finds or creates SoftphoneController and runs its handleClear when it is listening.
    std::function<void()> clearEngineIfListening;
    // Finds or creates SoftphoneController and calls its initSoftphone with the account.
    std::function<void(const QMap<QString, QString> &account)> initSoftphone;
    // Ends the program the way the tray's "종료" does: listening for calls stops first.
    std::function<void()> quitApplication;
    // Replaces the stack with a new home screen.
    std::function<void()> openHome;

    static SignInServices &instance();
};
