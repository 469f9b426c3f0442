// A stand-in application module for the host as shipped: prints what the host left of the crash
// settings of its process, then closes the window.
#include "platform/bridge_channel.h"

#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <sys/prctl.h>
#include <sys/resource.h>

extern "C" __attribute__((visibility("default"))) int
marvik_app_main(const marvik::platform::HostServices *host, int, const char *const *) {
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    std::printf("dumpable=%d core=%llu/%llu\n", prctl(PR_GET_DUMPABLE, 0, 0, 0, 0),
                static_cast<unsigned long long>(core.rlim_cur),
                static_cast<unsigned long long>(core.rlim_max));
    std::fflush(stdout);
    QWidget *window = host->window;
    QTimer::singleShot(0, window, [window] { window->close(); });
    return 0;
}
