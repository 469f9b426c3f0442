#include "controller/softphone/softphone_neighbours.h"

#include "controller/intro_controller.h"
#include "core/get.h"
#include "ui/mainpage/keypad_controller.h"
#include "ui/mainpage/page_call_controller.h"
#include "ui/setting/setting_pc_controller.h"

void SoftphoneNeighbours::clearDialPad() {
    if (auto *keypad = Get::existing<KeypadController>())
        keypad->deleteKeyAll();
}

// Only once the tab has been reached: a call before that reloads nothing.
void SoftphoneNeighbours::reloadCallHistory() {
    if (auto *history = Get::existing<PageCallController>())
        history->init();
}

void SoftphoneNeighbours::resetIntro() {
    if (auto *intro = Get::existing<IntroController>())
        intro->init();
}

int SoftphoneNeighbours::standbyMinutes() {
    return PCSettingController::shared()->getstanbyTimeout();
}
