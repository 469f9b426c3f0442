/*
 * Reads the vibration pattern, the vibration switch and the LED switch from the device into Rx
 * fields, and writes them back on saving. The reading stops at the first value that fails, so
 * setInitData() is reached just when all three were read.
 */
#include "ui/setting/vibration_setting_controller.h"

#include "network/data/list_position.h"
#include "ui/common/edit_form_guard.h"
#include "util/widgets/util.h"

using marvik::data::DataVibraion;
namespace ViewType = marvik::data::ViewType;

void VibrationSettingController::onInit() {
    vibrationOptions.update([](QList<DataVibraion> &rows) {
        rows = {{0, QStringLiteral("기본"), ViewType::top},
                {1, QStringLiteral("짧게"), ViewType::middle},
                {2, QStringLiteral("길게"), ViewType::bottom}};
    });
    const std::optional<int> pattern = Util::getVibrationValue();
    if (!pattern)
        return;
    // A value already read stays in its field even if a later read fails; the rest keep their
    // defaults.
    vibrationValue.set(*pattern);
    markSelected();
    const std::optional<bool> vibration = Util::getVibEnable();
    if (!vibration)
        return;
    vibEnabled.set(*vibration);
    const std::optional<bool> led = Util::getLedEnable();
    if (!led)
        return;
    ledEnabled.set(*led);
    // Every value is the device's: from here on, leaving with changes asks.
    setInitData();
}

QString VibrationSettingController::getData() {
    return EditFormGuard::formText(
        {{"vibrationValue", vibrationValue()}, {"ledEnabled", ledEnabled()}, {"vibEnabled", vibEnabled()}});
}

void VibrationSettingController::setVibration(int value) {
    vibrationValue.set(value);
    markSelected();
}

void VibrationSettingController::markSelected() {
    vibrationOptions.update([value = vibrationValue()](QList<DataVibraion> &rows) {
        // The row's place is compared with the value, so the rows must stay in the order of their
        // numbers 0, 1, 2. Value 2 selects "길게" alone, and a value outside the range selects no
        // row.
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i].isSelect = i == value;
    });
}

void VibrationSettingController::setValue() {
    if (!isLoaded()) {
        // Nothing is written over values that were never read.
        finishSave(false);
        return;
    }
    // All three in this order, each whatever the one before answered.
    const bool vibration = Util::setVibEnable(vibEnabled());
    const bool pattern = Util::setVibrationValue(vibrationValue());
    const bool led = Util::setLedEnable(ledEnabled());
    // One failed write makes the whole save count as failed, though the other values may already
    // be on the device.
    finishSave(vibration && pattern && led);
}
