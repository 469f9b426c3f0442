#include "controller/softphone/softphone_neighbours.h"

#include "controller/intro_controller.h"
#include "core/get.h"
#include "ui/intro/intro.h"
#include "ui/mainpage/keypad_controller.h"

void SoftphoneNeighbours::clearDialPad() {
    if (auto *keypad = Get::existing<KeypadController>())
        keypad->deleteKeyAll();
}

// The call-history tab is not part of the application yet; there is nothing to reload.
void SoftphoneNeighbours::reloadCallHistory() {}

void SoftphoneNeighbours::resetIntro() {
    if (auto *intro = Get::existing<IntroController>())
        intro->init();
}

QWidget *SoftphoneNeighbours::makeIntroPage() {
    return new Intro;
}
