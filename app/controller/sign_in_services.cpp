#include "controller/sign_in_services.h"

#include "main.h"
#include "platform/window_control.h"
#include "ui/mainpage/home.h"
#include "util/cprint.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

using marvik::data::ResultUser;

namespace {

constexpr int firstVersionCheckMs = 1000;
constexpr int exitDelayMs = 1000;

ResultUser internalError() {
    ResultUser reply;
    reply.resultCode = QStringLiteral("9999");
    reply.resultMessage = QStringLiteral("내부 오류가 발생하였습니다.");
    return reply;
}

} // namespace

SignInServices &SignInServices::instance() {
    static SignInServices services = standard();
    return services;
}

SignInServices SignInServices::standard() {
    SignInServices s;
    s.login = [](const QString &, const QString &, LoginCallback, LoginCallback onFail) {
        cprint(QStringLiteral("sign-in: no REST client in this build"));
        QTimer::singleShot(0, QCoreApplication::instance(), [onFail] {
            if (onFail)
                onFail(internalError());
        });
    };
    s.versionCheck = [](QObject *introContext, std::function<void()> init) {
        const QPointer<QObject> context(introContext);
        VersionCheck check;
        check.onInit = [context, init] {
            if (context)
                QTimer::singleShot(firstVersionCheckMs, context, init);
        };
        check.onResumed = [context, init] {
            if (context)
                init();
        };
        return check;
    };
    s.clearEngineIfListening = [] {};
    s.initSoftphone = [](const QMap<QString, QString> &) {};
    s.quitApplication = [] {
        QTimer::singleShot(exitDelayMs, QCoreApplication::instance(), [] {
            if (auto *control = appWindowControl())
                control->destroy();
            else
                QCoreApplication::quit();
        });
    };
    s.makeHome = [] { return static_cast<QWidget *>(new Home); };
    return s;
}
