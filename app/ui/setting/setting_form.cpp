#include "ui/setting/setting_form.h"

#include "core/widgets/design_units.h"
#include "core/widgets/page.h"
#include "network/data/list_position.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/switch_row.h"
#include "ui/setting/setting_edit_controller.h"
#include "util/while_alive.h"
#include "util/widgets/vc_color.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

QWidget *settingHeading(const QString &title) {
    CustomTextStyle style;
    style.fontSize = 13;
    style.fontColor = QColor(0xFF888888);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("settingHeading"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(DesignUnits::w(5), DesignUnits::h(20), 0, DesignUnits::h(8));
    column->addWidget(new CustomText(title, style));
    return box;
}

GenderCard::GenderCard(Rx<QString> &gender, std::function<void(const QString &)> onChoose, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("genderCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto choose = [onChoose](const QString &value) { return [onChoose, value] { onChoose(value); }; };
    m_male =
        new CheckRow(QStringLiteral("남자"), marvik::data::ViewType::top, false, choose(QStringLiteral("M")));
    m_male->setObjectName(QStringLiteral("genderM"));
    m_female = new CheckRow(QStringLiteral("여자"), marvik::data::ViewType::bottom, false,
                            choose(QStringLiteral("F")));
    m_female->setObjectName(QStringLiteral("genderF"));
    column->addWidget(m_male);
    column->addWidget(m_female);
    const auto show = [this](const QString &value) {
        m_male->setChecked(value == QLatin1String("M"));
        m_female->setChecked(value == QLatin1String("F"));
    };
    show(gender());
    gender.listen(this, show);
}

CheckRow *GenderCard::row(const QString &gender) const {
    return gender == QLatin1String("M") ? m_male : m_female;
}

SwitchRow *boundSwitchRow(const QString &title, const QString &note, Rx<bool> &value,
                          std::function<void(bool)> set) {
    auto row = std::make_shared<QPointer<SwitchRow>>();
    auto *made = new SwitchRow(title, note, value(), [row, &value, set = std::move(set)](bool on) {
        set(on);
        if (*row)
            (*row)->setOn(value());
    });
    *row = made;
    value.listen(made, [made](bool on) { made->setOn(on); });
    return made;
}

SettingEditScreen settingEditScreen(Page *page, const QString &title, SettingEditController *controller) {
    SettingEditScreen built;
    auto *frame = new ScreenFrame(page, VCColor::pageGrey(), {.appbarTitle = title},
                                  settingLeaveArrow(page, controller));
    frame->setObjectName(QStringLiteral("settingEditScreen"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("settingEditBody"));
    built.body = new QVBoxLayout(content);
    built.body->setContentsMargins(DesignUnits::w(15), DesignUnits::h(10), DesignUnits::w(15),
                                   DesignUnits::h(30));
    built.body->setSpacing(0);
    built.scroll = frame->addScrollingBody(content, QStringLiteral("settingEditScroll"));
    controller->guard().bindEditable(content);
    built.saveButton =
        frame
            ->addBottomButton(QStringLiteral("saveButton"), QStringLiteral("완료"), settingButtonSize,
                              whileAlive(controller, &SettingEditController::save))
            ->tapArea();
    return built;
}

CustomText *settingText(const QString &text, double size, const QColor &color, const QString &family) {
    CustomTextStyle style;
    style.fontSize = size;
    style.fontColor = color;
    style.fontFamily = family;
    return new CustomText(text, style);
}

std::function<void()> settingLeaveArrow(Page *page, SettingEditController *controller) {
    controller->guard().attach(page);
    return [c = QPointer<SettingEditController>(controller)] {
        if (c)
            settingLeaveAction(c->checkData());
    };
}
