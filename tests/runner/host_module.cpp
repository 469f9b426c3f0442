// Prints what the host handed over, then closes the window ("close") or refuses to start ("fail").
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
    if (qEnvironmentVariable("HOST_MODULE_MODE") == QLatin1String("fail"))
        return 1;
    QWidget *window = host->window;
    QTimer::singleShot(0, window, [window] { window->close(); });
    return 0;
}
