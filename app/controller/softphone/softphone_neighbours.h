#pragma once

#include <functional>

// The controllers of other features the calling engine reaches; its screens go through
// ScreenHooks. The base class answers with the process's hooks, which the wiring sets; each acts
// only on a controller that is registered at that moment and creates none, but for the PC options,
// which it registers when missing. Tests derive their own.
class SoftphoneNeighbours {
public:
    struct Hooks {
        // KeypadController.deleteKeyAll.
        std::function<void()> clearDialPad;
        // PageCallController.init.
        std::function<void()> reloadCallHistory;
        // IntroController.init.
        std::function<void()> resetIntro;
        // PCSettingController.getstanbyTimeout of the shared controller.
        std::function<int()> standbyMinutes;

        static Hooks &instance();
    };

    virtual ~SoftphoneNeighbours() = default;

    virtual void clearDialPad();
    virtual void reloadCallHistory();
    virtual void resetIntro();
    // Unset, the standby minutes stay as they are.
    virtual int standbyMinutes();
};
