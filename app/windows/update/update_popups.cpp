/*
 * Builds the update dialogs and starts the download updater. The two offers share updateOptions()
 * and differ in button count and callbacks. startInstallerUpdate() connects controller and
 * progress page, and showUpdatingErrorDialog() is what the controller calls when its fallback is
 * due.
 */
#include "windows/update/update_popups.h"

#include "core/get.h"
#include "core/widgets/navigator.h"
#include "ui/dialog/common_popup.h"
#include "util/app_settings.h"
#include "util/widgets/navigation_service.h"
#include "windows/update/open_installed_updater.h"
#include "windows/update/updating_controller.h"
#include "windows/update/updating_dialog.h"
#include "windows/update/updating_error_dialog.h"

namespace {

const QString updateTitle = QStringLiteral("업데이트");
const QString laterTitle = QStringLiteral("다음에 하기");

// Returned by value, so each popup sets its own button count and callbacks without touching the
// other's.
CommonPopupOptions updateOptions() {
    CommonPopupOptions options;
    options.isPositive = true;
    options.confirmButtonTitle = updateTitle;
    options.negativeButtonTitle = laterTitle;
    options.isBackButtonClose = false;
    options.bottomNavigationColor = Qt::black;
    return options;
}

} // namespace

DialogHandle showVersionUpdatePopup(const QString &message, bool isForce, std::function<void()> onUpdate,
                                    std::function<void()> onLater) {
    CommonPopupOptions options = updateOptions();
    options.buttonNum = isForce ? 1 : 2;
    options.onConfirmClick = std::move(onUpdate);
    options.onNegativeClick = std::move(onLater);
    return showPopup(commonPopup(message, options), false);
}

void startInstallerUpdate() {
    // The controller must be registered before the page opens: UpdatingDialog looks it up in its
    // constructor and, without one, follows neither progress nor status.
    auto *updater = Get::put<UpdatingController>();
    // Set before startUpdate(), which reads it for the request; the fallback dialog later uses the
    // same address.
    updater->downloadUrl = AppSettings::current().installerDownloadUrl;
    // The page first: a start that fails at once takes it away again under its failure dialog.
    UpdatingDialog::open();
    updater->startUpdate();
}

DialogHandle showInstalledUpdaterPopup() {
    CommonPopupOptions options = updateOptions();
    options.buttonNum = 2;
    options.onConfirmClick = [] { openInstalledUpdater(); };
    return showPopup(commonPopup(QStringLiteral("최신 버전의 업데이트가 있습니다."), options), false);
}

DialogHandle showUpdatingErrorDialog(const QString &downloadUrl) {
    Navigator *navigator = NavigationService::instance().navigatorKey();
    // Checked before the dialog is created, so no ownerless widget is left behind; the caller gets
    // an empty handle.
    if (!navigator)
        return {};
    DialogOptions options;
    options.barrierDismissible = true;
    return navigator->showDialog(updatingErrorDialog(downloadUrl), options);
}
