#pragma once

#include "core/rx.h"
#include "ui/setting/setting_edit_controller.h"

// The call connection method, fixed to internet calling: the screen explains both methods and
// sends nothing. Lives with its screen; it starts from the settings tab's call type.
class PhoneChargeController : public SettingEditController {
    Q_OBJECT
public:
    PhoneChargeController();

    void onInit() override;
    // {"temp_charge_type": tempChargeType}.
    QString getData() override;
    // "T" general calling, anything else internet calling.
    void selectCharge(const QString &letter);

    // true: general calling ("T"); false: internet calling ("F").
    Rx<bool> tempChargeType{false};
    Rx<bool> isFixed{false};

protected:
    // With the method fixed, the save only closes the screen.
    void sendData() override;
};
