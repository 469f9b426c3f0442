#pragma once

class QWidget;

// The screens and controllers of other features the calling engine reaches. Each acts only on a
// controller that is registered at that moment and creates none, but for the PC options, which
// the engine registers itself.
class SoftphoneNeighbours {
public:
    virtual ~SoftphoneNeighbours() = default;

    // KeypadController.deleteKeyAll.
    virtual void clearDialPad();
    // PageCallController.init.
    virtual void reloadCallHistory();
    // IntroController.init.
    virtual void resetIntro();
    // A new intro screen, the only page after a forced sign-out.
    virtual QWidget *makeIntroPage();
    // PCSettingController.getstanbyTimeout of the shared controller (registered when missing).
    virtual int standbyMinutes();
    // The home screen a notice click puts alone on the stack: on the message tab.
    virtual QWidget *makeHomePage();
};
