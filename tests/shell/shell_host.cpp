// A host for the window tests under Xvfb: starts the module's code exactly as the host executable
// does (a hidden top-level window, the bridge channel, the module's entry point; the process ends
// with 0 when the window is destroyed), then opens a framed screen over the first page so the
// title bar can be clicked.

#include "core/widgets/navigator.h"
#include "core/widgets/page.h"
#include "main.h"
#include "platform/bridge_channel.h"
#include "platform/method_channel.h"
#include "ui/common/stateful_window.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

extern "C" int marvik_app_main(const marvik::platform::HostServices *host, int argc, const char *const *argv);

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QPointer<QWidget> window = new QWidget;
    window->setObjectName(QStringLiteral("hostWindow"));
    window->setWindowTitle(QStringLiteral("marvik"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QObject::destroyed, &application, [] { QCoreApplication::exit(0); });

    auto [hostEnd, appEnd] = marvik::platform::MethodChannel::createPair(marvik::platform::bridgeChannelName);
    const marvik::platform::HostServices services{window, appEnd.get()};
    if (marvik_app_main(&services, 0, nullptr) != 0)
        return 1;

    auto *opener = new QTimer(&application);
    QObject::connect(opener, &QTimer::timeout, [opener] {
        Main *root = rootScreen();
        if (!root)
            return;
        opener->stop();
        auto *page = new Page;
        page->setObjectName(QStringLiteral("framedScreen"));
        StatefulWindow::wrap(page, new QWidget);
        root->navigator()->push(page);
    });
    opener->start(10);
    const int code = QApplication::exec();
    delete window;
    return code;
}
