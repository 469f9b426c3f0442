#pragma once

#include "core/widgets/page.h"
#include "ui/setting/vibration_setting_controller.h"

#include <QList>
#include <QPointer>

class CheckRow;
class SwitchedSection;
class SwitchRow;

// "진동/LED": the device's vibration, its pattern and the LED of incoming calls. Reached only
// through its hidden row.
class SettingVibration : public Page {
    Q_OBJECT
public:
    explicit SettingVibration(QWidget *parent = nullptr);

    static void open();

    VibrationSettingController *controller() const { return m_controller; }
    SwitchRow *vibrationSwitch() const { return m_vibration; }
    SwitchRow *ledSwitch() const { return m_led; }
    SwitchedSection *patterns() const { return m_patterns; }
    QList<CheckRow *> patternRows() const { return m_rows; }

private:
    QWidget *buildBody();

    QPointer<VibrationSettingController> m_controller;
    SwitchRow *m_vibration = nullptr;
    SwitchRow *m_led = nullptr;
    SwitchedSection *m_patterns = nullptr;
    QList<CheckRow *> m_rows;
};
