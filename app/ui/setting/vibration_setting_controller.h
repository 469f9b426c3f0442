#pragma once

#include "core/rx.h"
#include "network/data/data_vibraion.h"
#include "ui/setting/device_setting_controller.h"

#include <QList>

// The device's vibration and LED signals of incoming calls. Lives with its screen.
class VibrationSettingController : public DeviceSettingController {
    Q_OBJECT
public:
    // The three pattern rows, then the device's values; a read that fails ends the reading there.
    void onInit() override;
    QString getData() override;
    void setValue() override;

    // Only the row of value is selected.
    void setVibration(int value);
    void setVib(bool on) { vibEnabled.set(on); }
    void setLed(bool on) { ledEnabled.set(on); }

    Rx<QList<marvik::data::DataVibraion>> vibrationOptions;
    Rx<bool> vibEnabled{true};
    Rx<bool> ledEnabled{true};
    Rx<int> vibrationValue{0};

private:
    void markSelected();
};
