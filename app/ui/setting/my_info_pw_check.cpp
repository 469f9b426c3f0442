/*
 * Asks for the password once more before the account page. Each change in the field is copied into
 * the controller's password value, and the button runs checkPassword, which reads that value and
 * not the field. The controller also decides what follows, so this page holds only the widgets and
 * their wiring.
 */
#include "ui/setting/my_info_pw_check.h"

#include "core/widgets/design_units.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/focus_when_shown.h"
#include "ui/setting/my_info_pw_check_controller.h"
#include "ui/setting/setting_form.h"
#include "util/while_alive.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/vc_color.h"

#include <QVBoxLayout>

void MyInfoPwCheck::open() {
    pushPage<MyInfoPwCheck>();
}

MyInfoPwCheck::MyInfoPwCheck(QWidget *parent) : Page(parent), m_controller(put<MyInfoPwCheckController>()) {
    setObjectName(QStringLiteral("myInfoPwCheck"));
    auto *frame = new ScreenFrame(this, Qt::white, {.appbarTitle = QStringLiteral("기본 정보")});
    frame->setObjectName(QStringLiteral("myInfoPwCheckScreen"));
    frame->addScrollingBody(buildBody(), QStringLiteral("myInfoPwCheckScroll"));
    // whileAlive ties the button to the controller's lifetime, so a click after its deletion calls
    // nothing.
    frame->addBottomButton(QStringLiteral("pwCheckButton"), QStringLiteral("확인"), settingButtonSize,
                           whileAlive(m_controller.data(), &MyInfoPwCheckController::checkPassword));
}

QWidget *MyInfoPwCheck::buildBody() {
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("pwCheckBody"));
    auto *column = new QVBoxLayout(body);
    DesignUnits::follow(column, [column] {
        column->setContentsMargins(DesignUnits::w(20), DesignUnits::h(30), DesignUnits::w(20),
                                   DesignUnits::h(20));
    });
    column->setSpacing(0);
    column->addWidget(settingText(QStringLiteral("비밀번호 확인"), 22));
    DesignUnits::addGap(column, 12);
    column->addWidget(settingText(
        QStringLiteral("고객님의 정보를 안전하게 보호하기 위해\n비밀번호를 다시 한번 확인해주세요."), 14,
        QColor(0xFF888888), QStringLiteral("Light")));
    DesignUnits::addGap(column, 40);

    CustomTextField::Options options;
    options.obsecureText = true;
    // These hints tell an input method to treat the text as hidden and to offer no word
    // predictions for it; obsecureText covers only the display.
    options.keyboardType = Qt::ImhHiddenText | Qt::ImhNoPredictiveText;
    // No onSubmitted: Enter sends nothing, only the button does.
    m_password = new CustomTextField(QStringLiteral("비밀번호 입력"), QMarginsF(0, 12, 0, 12), 16, options);
    m_password->setObjectName(QStringLiteral("pwCheckField"));
    if (m_controller) {
        const QPointer<MyInfoPwCheckController> controller = m_controller;
        // The controller is the connection's context object, so Qt drops the connection when it is
        // deleted. That is why the lambda uses the pointer without a check.
        connect(m_password, &CustomTextField::textChanged, m_controller,
                [controller](const QString &text) { controller->password.set(text); });
    }
    column->addWidget(m_password);
    // She came here to type it.
    focusWhenShown(m_password->editor());
    auto *line = new QWidget;
    // At a small scale h(1) can come out as 0, which would make the underline vanish; max keeps it
    // at one pixel or more.
    line->setFixedHeight(std::max(1, DesignUnits::h(1)));
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, VCColor::lightGrey_3());
    line->setPalette(palette);
    column->addWidget(line);
    column->addStretch(1);
    return body;
}
