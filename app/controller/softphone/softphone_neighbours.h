#pragma once

class QWidget;

// The screens and controllers of other features the calling engine reaches. Each acts only on a
// controller that is registered at that moment; none creates one.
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
};
