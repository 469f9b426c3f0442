/*
 * Gives screens one place to reach the shared popup and the bottom navigation's icon controller,
 * without holding any state itself.
 */
#include "util/widgets/screen_notices.h"

#include "ui/custom/circular_bottom_navigation.h"
#include "ui/dialog/common_popup.h"

void ScreenNotices::showToast(const QString &message) {
    CommonPopupOptions options;
    options.buttonNum = 1;
    options.isPositive = true;
    showPopup(commonPopup(message, options));
}

CircularBottomNewIconController &ScreenNotices::iconController() {
    return CircularBottomNewIconController::iconController();
}
