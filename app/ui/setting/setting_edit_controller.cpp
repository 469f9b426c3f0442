/*
 * Runs the shared load, check, save and leave steps of the settings screens. The guard's snapshot
 * and loadFailed together give the state: no snapshot means loading or failed, and loadFailed
 * tells which. A screen's controller starts with loadStarted, ends in setInitData or
 * loadFailedNow, and supplies the checks and the request that save calls.
 */
#include "ui/setting/setting_edit_controller.h"

#include "core/get.h"
#include "ui/dialog/common_popup.h"
#include "ui/setting/page_setting_controller.h"

const QString SettingEditController::savedTitle = QStringLiteral("저장완료");
const QString SettingEditController::savedMessage = QStringLiteral("변경 내용이 저장되었습니다.");
const QString SettingEditController::loadFailedText =
    QStringLiteral("설정을 불러오지 못했습니다.\n아래 “다시 불러오기”를 누르면 다시 불러옵니다.");
const QString SettingEditController::loadAgainLabel = QStringLiteral("다시 불러오기");

// The lambdas put off the virtual calls: getData is pure here and must not run until the derived
// controller is constructed.
SettingEditController::SettingEditController()
    : m_guard({[this] { return getData(); }, [this] { save(); }, [this] { leaveWithoutSaving(); }}) {}

void SettingEditController::leaveWithoutSaving() {
    popEditPage();
}

void SettingEditController::setInitData() {
    m_guard.takeSnapshot();
    loadFailed.set(false);
}

// The text must have exactly the format of getData, or an untouched form would look changed.
void SettingEditController::setInitData(const QString &loaded) {
    m_guard.takeSnapshot(loaded);
    loadFailed.set(false);
}

void SettingEditController::loadStarted() {
    m_guard.dropSnapshot();
    loadFailed.set(false);
}

void SettingEditController::loadFailedNow() {
    m_guard.dropSnapshot();
    loadFailed.set(true);
}

// loadFailed is tested before isLoaded because a failed load has no snapshot either; in the other
// order the button could never load again.
void SettingEditController::save() {
    // Before the load succeeded the values are the defaults, not the teacher's: never send them.
    if (loadFailed()) {
        loadAgain();
        return;
    }
    if (!isLoaded())
        return;
    const QString failed = checkMessage();
    if (!failed.isEmpty()) {
        CommonPopupOptions options;
        options.buttonNum = 1;
        options.isPositive = checkIsPositive();
        showPopup(commonPopup(failed, options));
        return;
    }
    sendData();
}

void SettingEditController::showSaved(std::function<void()> onConfirm) {
    CommonPopupOptions options;
    options.title = savedTitle;
    options.buttonNum = 1;
    options.isPositive = true;
    // An empty onConfirm falls back to settingSavedAction, so the popup's button always has an
    // action.
    options.onConfirmClick = onConfirm ? std::move(onConfirm) : std::function<void()>(settingSavedAction);
    showPopup(commonPopup(savedMessage, options));
}

void settingLeaveAction(bool mayLeave) {
    if (mayLeave)
        popEditPage();
}

void settingSavedAction() {
    if (auto *tab = Get::existing<PageSettingController>())
        tab->loadData(false);
    popEditPage();
}
