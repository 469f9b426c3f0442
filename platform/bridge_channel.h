#pragma once

// What the host executable hands to the application module's entry point.

#include "platform/method_channel.h"

class QWidget;

namespace marvik::platform {

// The host <-> application channel: "getStandbyCheck" (idle minutes as decimal text),
// "SetNewMsg" (raise the window, never answered), "SetCalling" (host to application).
inline const QString bridgeChannelName = QStringLiteral("diviradivAzaraza");

struct HostServices {
    QWidget *window = nullptr;        // the hidden top-level window the module fills and shows
    MethodChannel *channel = nullptr; // the application's end of "diviradivAzaraza"
};

} // namespace marvik::platform

// The module's entry point: the host services and the command-line arguments (UTF-8, without the
// program name). Returns 0 once the window is prepared; non-zero when the module cannot start.
extern "C" {
using MarvikAppMainFn = int (*)(const marvik::platform::HostServices *host, int argc,
                                const char *const *argv);
}
inline constexpr char marvikAppMainSymbol[] = "marvik_app_main";
