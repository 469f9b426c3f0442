#pragma once

// The controllers of other features the calling engine reaches; its screens go through
// ScreenHooks. Each acts only on a controller that is registered at that moment and creates none,
// but for the PC options, which the engine registers itself.
class SoftphoneNeighbours {
public:
    virtual ~SoftphoneNeighbours() = default;

    // KeypadController.deleteKeyAll.
    virtual void clearDialPad();
    // PageCallController.init.
    virtual void reloadCallHistory();
    // IntroController.init.
    virtual void resetIntro();
    // PCSettingController.getstanbyTimeout of the shared controller (registered when missing).
    virtual int standbyMinutes();
};
