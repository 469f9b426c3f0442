/*
 * Builds the vibration and LED page around a controller that holds the state. Taps on the switches
 * and pattern rows go to the controller's setters, and its observed values come back through
 * listeners that update the widgets. The vibration value also decides whether the pattern rows can
 * be used. The bottom button calls the controller's setValue.
 */
#include "ui/setting/setting_vibration.h"

#include "core/widgets/design_units.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/check_row.h"
#include "ui/custom/switch_row.h"
#include "ui/custom/switched_section.h"
#include "ui/setting/setting_form.h"
#include "ui/setting/vibration_setting_controller.h"
#include "util/while_alive.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/vc_color.h"

#include <QVBoxLayout>

using marvik::data::DataVibraion;

void SettingVibration::open() {
    pushPage<SettingVibration>();
}

// The controller is put in the initializer list because the leave arrow, buildBody and the
// button's callback below all need it.
SettingVibration::SettingVibration(QWidget *parent)
    : Page(parent), m_controller(put<VibrationSettingController>()) {
    setObjectName(QStringLiteral("settingVibration"));
    auto *frame = new ScreenFrame(this, VCColor::pageGrey(), {.appbarTitle = QStringLiteral("진동/LED")},
                                  settingLeaveArrow(this, m_controller));
    frame->setObjectName(QStringLiteral("settingVibrationScreen"));
    frame->addScrollingBody(buildBody(), QStringLiteral("settingVibrationScroll"));
    frame->addBottomButton(QStringLiteral("vibrationButton"), QStringLiteral("확인"), settingButtonSize,
                           whileAlive(m_controller.data(), &VibrationSettingController::setValue));
}

// Creates the widgets from the controller's present values first and attaches the listeners last,
// since the listeners use the member pointers set on the way.
QWidget *SettingVibration::buildBody() {
    VibrationSettingController *c = m_controller;
    // The tap callbacks hold this guarded pointer instead of c, so they do nothing once the
    // controller is destroyed.
    const QPointer<VibrationSettingController> controller = m_controller;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("vibrationBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(DesignUnits::w(15), DesignUnits::h(20), DesignUnits::w(15),
                               DesignUnits::h(20));
    column->setSpacing(0);

    m_vibration =
        new SwitchRow(QStringLiteral("진동 사용"), QStringLiteral("전화가 왔을 때 진동이 울립니다."),
                      c->vibEnabled(), [controller](bool on) {
                          if (controller)
                              controller->setVib(on);
                      });
    m_vibration->setObjectName(QStringLiteral("vibrationSwitchRow"));
    column->addWidget(m_vibration);
    DesignUnits::addGap(column, 10);

    m_patterns = new SwitchedSection;
    m_patterns->setObjectName(QStringLiteral("vibrationPatterns"));
    auto *rows = new QVBoxLayout(m_patterns);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QPointer<SwitchedSection> section = m_patterns;
    // Rows are made once, from the options present now. A tap passes the option's own value, not
    // its position: value 3 gives the row "vibrationRow3" and calls setVibration(3).
    for (const DataVibraion &option : c->vibrationOptions()) {
        const int value = int(option.value);
        auto *row =
            new CheckRow(option.title, option.viewType, option.isSelect, [controller, section, value] {
                // Dimmed rows ignore taps.
                if (controller && section && section->isActive())
                    controller->setVibration(value);
            });
        row->setObjectName(QStringLiteral("vibrationRow%1").arg(value));
        rows->addWidget(row);
        m_rows.append(row);
    }
    column->addWidget(m_patterns);
    DesignUnits::addGap(column, 10);

    // The LED row stands outside m_patterns, so switching vibration off does not dim it.
    m_led = new SwitchRow(QStringLiteral("LED 사용"), QStringLiteral("전화가 왔을 때 LED가 깜빡입니다."),
                          c->ledEnabled(), [controller](bool on) {
                              if (controller)
                                  controller->setLed(on);
                          });
    m_led->setObjectName(QStringLiteral("ledSwitchRow"));
    column->addWidget(m_led);
    column->addStretch(1);

    const auto showVibration = [this](bool on) {
        m_vibration->setOn(on);
        m_patterns->setActive(on);
    };
    // The switch got its starting value in its constructor, but the pattern section gets its
    // active state here; the listener below handles later changes.
    showVibration(c->vibEnabled());
    c->vibEnabled.listen(body, showVibration);
    c->ledEnabled.listen(body, [this](bool on) { m_led->setOn(on); });
    // Options are matched to rows by position, so their order must stay as it was when the rows
    // were built. The loop ends at the shorter list: with five options and four rows, the fifth is
    // ignored. Titles are not refreshed.
    c->vibrationOptions.listen(body, [this](const QList<DataVibraion> &options) {
        for (qsizetype i = 0; i < options.size() && i < m_rows.size(); ++i)
            m_rows[i]->setChecked(options[i].isSelect);
    });
    return body;
}
