/*
 * Builds one-button message dialogs and shows them at once. Both public functions go through one
 * helper and differ only in the icon flag and in whether a confirm callback is handed on.
 */
#include "ui/intro/sign_in_popups.h"

#include "ui/dialog/common_popup.h"

namespace {

DialogHandle showOneButton(const QString &message, bool positive, std::function<void()> onConfirm) {
    CommonPopupOptions options;
    options.buttonNum = 1;
    options.isPositive = positive;
    options.onConfirmClick = std::move(onConfirm);
    return showPopup(commonPopup(message, options));
}

} // namespace

DialogHandle showSignInToast(const QString &message) {
    return showOneButton(message, true, {});
}

DialogHandle showSignInError(const QString &message, std::function<void()> onConfirm) {
    return showOneButton(message, false, std::move(onConfirm));
}
