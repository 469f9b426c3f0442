#include "main.h"

#include "app_host.h"
#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "core/widgets/app_look.h"
#include "core/widgets/design_units.h"
#include "platform/bridge_channel.h"
#include "platform/window_control.h"
#include "ui/intro/intro.h"
#include "util/app_settings.h"
#include "util/logger.h"
#include "util/service_tls.h"
#include "util/widgets/navigation_service.h"
#include "wiring.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr QSize windowSize(324, 720);

QPointer<Main> root;
std::unique_ptr<marvik::platform::WindowControl> ownedWindowControl;

void startRootScreen(QWidget *window) {
    if (!window)
        return;
    auto *layout = window->layout();
    if (!layout) {
        layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    root = new Main(window);
    layout->addWidget(root);
}

// Unusable settings: said on the console and in a window of its own; closing that window ends
// the program with 1. Nothing of the application starts.
void refuseToStart(const QString &reason) {
    const QString path = AppSettings::configPath();
    qCritical().noquote() << "marvik: cannot start with the settings file" << path << "-" << reason;
    AppLook::apply();
    auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Marvik"), QString(), QMessageBox::Ok);
    box->setObjectName(QStringLiteral("settingsRefused"));
    // The path and the reason come from outside: plain text.
    box->setTextFormat(Qt::PlainText);
    box->setText(QStringLiteral("설정 파일을 사용할 수 없어 프로그램을 시작하지 못했습니다.\n\n") + reason +
                 QStringLiteral("\n\n") + path);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QObject::destroyed, [] { QCoreApplication::exit(1); });
    box->show();
}

} // namespace

Main::Main(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("main"));
    // The dark screen background of the application's palette.
    setAutoFillBackground(true);
    DesignUnits::update(parent ? parent->size() : windowSize);
    NavigationService::instance().setNavigator(new Navigator(this));
    Wiring::putStartControllers();
    Intro::open();
}

Main::~Main() {
    if (navigator())
        NavigationService::instance().setNavigator(nullptr);
}

Navigator *Main::navigator() const {
    Navigator *navigator = NavigationService::instance().navigatorKey();
    return navigator && navigator->parentWidget() == this ? navigator : nullptr;
}

void Main::resizeEvent(QResizeEvent *) {
    DesignUnits::update(size());
    if (Navigator *own = navigator())
        own->setGeometry(rect());
}

void checkParam(const QString &) {
    // The argument may carry a sign-in token: only the note, never the value. A "marvikcall://"
    // link in it has no further effect.
    consoleLine(QStringLiteral("oauthToken : "));
}

void startApp(marvik::platform::WindowControl &control, marvik::platform::MethodChannel *channel,
              const QStringList &arguments) {
    // The service's trust is read from the disk while the window comes up, not on a screen's path.
    prepareServiceTls();
    AppHost::set(&control, channel);
    if (channel)
        channel->setMethodCallHandler(&SoftphoneController::methodHandler);
    AppLook::apply();
    if (arguments.size() == 1)
        checkParam(arguments.first());

    control.ensureInitialized();
    control.hide();
    control.setAsFrameless();
    control.setSize(windowSize, false);
    marvik::platform::WindowControl *c = &control;
    control.waitUntilReadyToShow([c] {
        c->setHasShadow(true);
        c->setClosable(true);
        c->setSkipTaskbar(false);
        c->alignBottomRight(true);
        c->show();
        c->focus();
        startRootScreen(c->window());
    });
}

Main *rootScreen() {
    return root;
}

extern "C" __attribute__((visibility("default"))) int
marvik_app_main(const marvik::platform::HostServices *host, int argc, const char *const *argv) {
    if (!host || !host->window || !qApp)
        return 1;
    // Tokens and passwords go to these addresses: never over plain http, never to a placeholder.
    if (const QString unusable = AppSettings::current().unusableReason(); !unusable.isEmpty()) {
        refuseToStart(unusable);
        return 0;
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    ownedWindowControl = std::make_unique<marvik::platform::QtWindowControl>(host->window);
    Wiring::install();
    // Controllers go before the widgets and the module's statics.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { Get::reset(); });
    startApp(*ownedWindowControl, host->channel, arguments);
    return 0;
}
