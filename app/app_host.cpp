/*
 * Keeps two file-wide pointers, both null until set() overwrites them together; the getters return
 * them as they are, so callers must allow for nullptr.
 */
#include "app_host.h"

namespace {

marvik::platform::WindowControl *windowControlOfHost = nullptr;
marvik::platform::MethodChannel *channelOfHost = nullptr;

} // namespace

marvik::platform::WindowControl *AppHost::windowControl() {
    return windowControlOfHost;
}

marvik::platform::MethodChannel *AppHost::bridgeChannel() {
    return channelOfHost;
}

void AppHost::set(marvik::platform::WindowControl *windowControl, marvik::platform::MethodChannel *channel) {
    windowControlOfHost = windowControl;
    channelOfHost = channel;
}
