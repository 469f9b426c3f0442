/*
 * Shows the REST client's busy state and its messages as dialogs. Each busy request owns one
 * progress dialog, found again by its handle. Plain errors pass through showError(), which
 * remembers the latest one to avoid stacking; the restart and points dialogs skip that check,
 * since each carries its own confirm action.
 */
#include "controller/dialog_api_reply_ui.h"

#include "network/api/api_reply.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/progress_dialog.h"

namespace {

void showMessage(const QString &message, CommonPopupOptions options) {
    showPopup(commonPopup(message, options));
}

} // namespace

ApiReplyUi::BusyHandle DialogApiReplyUi::showBusy() {
    // Incremented before use, so the first handle is 1 and 0 is not handed out at the start.
    const BusyHandle handle = ++m_next;
    m_busy.insert(handle, showProgressDialog());
    return handle;
}

void DialogApiReplyUi::closeBusy(BusyHandle handle) {
    // take() also forgets the entry, so m_busy holds just the dialogs still waiting to be closed.
    m_busy.take(handle).close();
}

void DialogApiReplyUi::showError(const QString &message, const CommonPopupOptions &options) {
    // Only the latest error is remembered: A followed by A shows one popup, while A, B, A shows
    // three even if all stay open.
    if (m_error.isOpen() && m_errorText == message)
        return;
    m_errorText = message;
    m_error = showPopup(commonPopup(message, options));
}

void DialogApiReplyUi::showErrorPopup(const QString &message) {
    CommonPopupOptions options;
    options.isPositive = false;
    options.buttonNum = 1;
    showError(message, options);
}

void DialogApiReplyUi::showInternalError() {
    CommonPopupOptions options;
    options.buttonNum = 1;
    showError(QString::fromUtf8(ApiReply::internalErrorMessage), options);
}

void DialogApiReplyUi::showRestartDialog(const QString &message, std::function<void()> onConfirm) {
    CommonPopupOptions options;
    options.isPositive = false;
    options.buttonNum = 1;
    options.onConfirmClick = std::move(onConfirm);
    showMessage(message, options);
}

void DialogApiReplyUi::showPointsDialog(const QString &message, std::function<void()> onConfirm) {
    CommonPopupOptions options;
    options.isPositive = false;
    options.buttonNum = 2;
    options.confirmButtonTitle = QStringLiteral("충전하기");
    options.onConfirmClick = std::move(onConfirm);
    showMessage(message, options);
}
