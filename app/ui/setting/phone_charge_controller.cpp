/*
 * Takes its starting value from the settings tab's controller, lets the note switch it, and on
 * sending closes the page without a request.
 */
#include "ui/setting/phone_charge_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "ui/common/edit_form_guard.h"
#include "ui/setting/page_setting_controller.h"

PhoneChargeController::PhoneChargeController() {
    Get::put<APIController>();
}

void PhoneChargeController::onInit() {
    tempChargeType.set(Get::put<PageSettingController>()->isGeneralCall());
    isFixed.set(true);
    setInitData();
}

QString PhoneChargeController::getData() {
    return EditFormGuard::formText({{"temp_charge_type", tempChargeType()}});
}

void PhoneChargeController::selectCharge(const QString &letter) {
    // The comparison is exact: "T" gives true, while "F", "t" and an empty string give false.
    tempChargeType.set(letter == QLatin1String("T"));
}

void PhoneChargeController::sendData() {
    if (isFixed())
        popEditPage();
}
