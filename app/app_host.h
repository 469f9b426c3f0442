#pragma once

namespace marvik::platform {
class WindowControl;
class MethodChannel;
} // namespace marvik::platform

// What the host program started the module with: its window control and its bridge channel
// (nullptr before the start and without a host).
class AppHost {
public:
    static marvik::platform::WindowControl *windowControl();
    static marvik::platform::MethodChannel *bridgeChannel();
    static void set(marvik::platform::WindowControl *windowControl, marvik::platform::MethodChannel *channel);
};
