/*
 * Checks the typed password with the server and opens the account page from the reply callback. An
 * empty password is answered locally with a popup and sends no request.
 */
#include "ui/setting/my_info_pw_check_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/dialog/common_popup.h"
#include "ui/setting/my_info.h"

#include <QPointer>

const QString MyInfoPwCheckController::emptyMessage = QStringLiteral("비밀번호를 입력해주세요.");

MyInfoPwCheckController::MyInfoPwCheckController() {
    Get::put<APIController>();
}

void MyInfoPwCheckController::checkPassword() {
    // The text is copied before the request, so later typing does not change what is checked.
    const QString typed = password();
    if (typed.isEmpty()) {
        CommonPopupOptions options;
        options.buttonNum = 1;
        showPopup(commonPopup(emptyMessage, options));
        return;
    }
    const QPointer<MyInfoPwCheckController> self(this);
    Get::put<APIController>()->checkPassword(
        [self](const marvik::data::ResultCommon &) {
            // Only while the re-check screen is still open: it is the page being replaced.
            if (!self || self->isClosed())
                return;
            MyInfo::open();
        },
        typed);
}
