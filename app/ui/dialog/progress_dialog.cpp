/*
 * Puts a spinner that refuses Back into a dialog on the application's navigator and gives the
 * caller the handle that closes it.
 */
#include "ui/dialog/progress_dialog.h"

#include "core/widgets/navigator.h"
#include "ui/dialog/close_actions.h"
#include "util/widgets/navigation_service.h"

ProgressDialog::ProgressDialog(QWidget *parent) : BusySpinner(parent) {
    setObjectName(QStringLiteral("progressDialog"));
    BackScope::set(this, refuseBack);
}

ProgressDialog *progressDialog() {
    return new ProgressDialog;
}

DialogHandle showProgressDialog() {
    Navigator *navigator = NavigationService::instance().navigatorKey();
    if (!navigator)
        return {};
    DialogOptions options;
    // A tap beside the spinner must not end it while the work still runs.
    options.barrierDismissible = false;
    options.barrierColor = QColor(0, 0, 0, 0x8A);
    return navigator->showDialog(progressDialog(), options);
}
