#include "controller/sign_in_services.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "main.h"
#include "network/api/api_controller.h"
#include "platform/window_control.h"
#include "ui/mainpage/home.h"
#include "windows/ms_window_controller.h"
#include "windows/update/intro_version_check.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int exitDelayMs = 1000;

SoftphoneController *engine() {
    return Get::put<SoftphoneController>();
}

} // namespace

SignInServices &SignInServices::instance() {
    static SignInServices services = standard();
    return services;
}

SignInServices SignInServices::standard() {
    SignInServices s;
    s.login = [](const QString &userId, const QString &password, LoginCallback onSuccess,
                 LoginCallback onFail) {
        Get::put<APIController>()->login(userId, std::move(onSuccess), password, std::move(onFail));
    };
    s.versionCheck = [](QObject *introContext, std::function<void()> init) {
        const QPointer<IntroVersionCheck> check = IntroVersionCheck::create(introContext, std::move(init));
        VersionCheck hooks;
        hooks.onInit = [check] {
            if (check)
                check->onInit();
        };
        hooks.onResumed = [check] {
            if (check)
                check->onResumed();
        };
        return hooks;
    };
    s.clearEngineIfListening = [] {
        SoftphoneController *softphone = engine();
        if (softphone->listening.value())
            softphone->handleClear();
    };
    s.initSoftphone = [](const QMap<QString, QString> &account) { engine()->initSoftphone(account); };
    s.quitApplication = [] {
        // Only an engine that exists can be listening; none is created for the exit.
        if (auto *softphone = Get::existing<SoftphoneController>(); softphone && softphone->listening.value())
            softphone->closeListen();
        if (auto *window = Get::find<MSWindowController>()) {
            window->winClose();
            return;
        }
        QTimer::singleShot(exitDelayMs, QCoreApplication::instance(), [] {
            if (auto *control = appWindowControl())
                control->destroy();
            else
                QCoreApplication::quit();
        });
    };
    s.openHome = [] { Home::open(); };
    return s;
}
