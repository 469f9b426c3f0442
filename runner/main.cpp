// The portable host: owns the application, the one top-level window and the bridge channel,
// and starts the application module from data/ beside the executable.

#include "platform/bridge_channel.h"
#include "platform/crash_files.h"
#include "runner/bridge_host.h"
#include "runner/idle_source.h"
#include "runner/single_instance.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace {

QString modulePath() {
#ifdef Q_OS_WIN
    const QString file = QStringLiteral("data/app.dll");
#else
    const QString file = QStringLiteral("data/app.so");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(file);
}

} // namespace

int main(int argc, char **argv) {
    // Before anything is read or typed: no secret of this process ever reaches a core file.
    if (!marvik::platform::keepSecretsOutOfCrashFiles())
        std::fprintf(stderr, "marvik: core dumps could not be turned off\n");
    // The newest copy runs: older ones go before our module starts, and this one goes at once when
    // a newer one runs already.
    if (!marvik::runner::terminateOtherInstances()) {
        std::fprintf(stderr, "marvik: a newer copy of the program runs; this one ends\n");
        return 0;
    }
    QApplication application(argc, argv);
    // The window hides to the tray when closed from its title bar; only its destruction ends us.
    QApplication::setQuitOnLastWindowClosed(false);

    QPointer<QWidget> window = new QWidget;
    window->setObjectName(QStringLiteral("hostWindow"));
    window->setWindowTitle(QStringLiteral("marvik"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QObject::destroyed, &application, [] { QCoreApplication::exit(0); });

    auto [hostEnd, appEnd] = marvik::platform::MethodChannel::createPair(marvik::platform::bridgeChannelName);
    BridgeHost bridge(window, std::move(hostEnd));
    bridge.setIdleSource(createDesktopIdleSource());

    QLibrary module(modulePath());
    const auto entry =
        module.load() ? reinterpret_cast<MarvikAppMainFn>(module.resolve(marvikAppMainSymbol)) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "marvik: cannot start %s: %s\n", qPrintable(modulePath()),
                     qPrintable(module.errorString()));
        delete window;
        return 1;
    }

    // The arguments without the program name, as UTF-8.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    std::vector<QByteArray> utf8;
    std::vector<const char *> pointers;
    for (const QString &argument : arguments)
        utf8.push_back(argument.toUtf8());
    for (const QByteArray &bytes : utf8)
        pointers.push_back(bytes.constData());

    const marvik::platform::HostServices services{window, appEnd.get()};
    if (entry(&services, int(pointers.size()), pointers.data()) != 0) {
        delete window;
        return 1;
    }
    const int code = QApplication::exec();
    delete window;
    return code;
}
