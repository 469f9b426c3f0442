// Prints what the host handed over, then closes the window ("close"), refuses to start ("fail"),
// or says "ready" and stays until it is ended ("stay").
#include "platform/bridge_channel.h"

#include <QTimer>
#include <QWidget>

#include <cstdio>

extern "C" __attribute__((visibility("default"))) int
marvik_app_main(const marvik::platform::HostServices *host, int argc, const char *const *argv) {
    std::printf("window=%d channel=%s\n", host->window != nullptr,
                host->channel ? qPrintable(host->channel->name()) : "none");
    for (int i = 0; i < argc; ++i)
        std::printf("arg=[%s]\n", argv[i]);
    std::fflush(stdout);
    const QString mode = qEnvironmentVariable("HOST_MODULE_MODE");
    if (mode == QLatin1String("fail"))
        return 1;
    if (mode == QLatin1String("stay")) {
        std::printf("ready\n");
        std::fflush(stdout);
        return 0;
    }
    QWidget *window = host->window;
    QTimer::singleShot(0, window, [window] { window->close(); });
    return 0;
}
