/*
 * Builds the account page: account values in bordered boxes, a row of actions, and a bottom part
 * with the consent row and the edit button. The constructor obtains the controller first, then
 * creates the widgets, and binds them last, because bindValues writes through the pointers the
 * build methods set. Values travel one way, from the controller's Rx fields into the widgets. Taps
 * end in the my-page notice through myPageTap, except logout, which asks the controller, and
 * withdrawal, which opens a service page.
 */
#include "ui/setting/my_info.h"

#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/rounded_card.h"
#include "ui/intro/sign_in_button.h"
#include "ui/setting/my_info_controller.h"
#include "ui/setting/setting_form.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor labelColor(0xFF888888);
const QColor textColor(0xFF141414);

// The bordered box of one account value.
class InfoBox : public RoundedCard {
public:
    explicit InfoBox(QWidget *content)
        : RoundedCard(nullptr, {.radius = 8, .border = VCColor::lightGrey_3()}) {
        auto *row = new QHBoxLayout(this);
        DesignUnits::follow(row,
                            [row] { row->setContentsMargins(DesignUnits::w(15), 0, DesignUnits::w(15), 0); });
        // Only a vertical alignment is given, so the content fills the width of the box and is
        // centred in its height.
        row->addWidget(content, 1, Qt::AlignVCenter);
        DesignUnits::follow(this, [this] { setFixedHeight(DesignUnits::h(50)); });
    }
};

// The style is a copy, so the changes count only once setStyle hands it back. One line with an
// ellipsis keeps a long school name or address inside the fixed height of its InfoBox.
CustomText *boxText() {
    auto *text = settingText(QString(), 14, textColor);
    CustomTextStyle style = text->style();
    style.maxLine = 1;
    style.overflow = TextOverflow::Ellipsis;
    text->setStyle(style);
    return text;
}

void addLabel(QVBoxLayout *column, const QString &label, double gapAbove) {
    DesignUnits::addGap(column, gapAbove);
    column->addWidget(settingText(label, 13, labelColor));
    DesignUnits::addGap(column, 8);
}

} // namespace

// Stands in the school box while getSchoolInfo returns an empty string.
const QString MyInfo::schoolHint = QStringLiteral("선택하시면 등록창이 뜹니다.");

// Without a navigator nothing is created and the current page stays.
void MyInfo::open() {
    if (Navigator *navigator = NavigationService::instance().navigatorKey())
        navigator->replaceTop(new MyInfo);
}

MyInfo::MyInfo(QWidget *parent) : Page(parent), m_controller(put<MyInfoController>()) {
    setObjectName(QStringLiteral("myInfo"));
    auto *frame = new ScreenFrame(this, Qt::white, {.appbarTitle = QStringLiteral("기본 정보")});
    frame->setObjectName(QStringLiteral("myInfoScreen"));
    frame->addScrollingBody(buildBody(), QStringLiteral("myInfoScroll"));
    // The bottom goes into the frame's own column and not into the scrolling body, so it does not
    // scroll away with the boxes.
    frame->column()->addWidget(buildBottom());
    bindValues();
}

// The notice comes from a static method, so the tap holds only its copy of the title and works
// without a live controller.
CInkWell *MyInfo::myPageTap(const QString &objectName, QWidget *face, const QString &title) {
    auto *tap = new CInkWell(face, [title] { MyInfoController::popMypage(title); });
    tap->setObjectName(objectName);
    return tap;
}

QWidget *MyInfo::buildBody() {
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("myInfoBody"));
    auto *column = new QVBoxLayout(body);
    DesignUnits::follow(column, [column] {
        column->setContentsMargins(DesignUnits::w(20), 0, DesignUnits::w(20), DesignUnits::h(20));
    });
    column->setSpacing(0);

    addLabel(column, QStringLiteral("휴대폰 번호/이름"), 20);
    m_phone = boxText();
    column->addWidget(myPageTap(QStringLiteral("myInfoPhoneBox"), new InfoBox(m_phone),
                                QStringLiteral("휴대폰 번호/이름")));

    addLabel(column, QStringLiteral("이메일"), 20);
    CustomTextField::Options options;
    options.keyboardType = Qt::ImhEmailCharactersOnly;
    // This box has no myPageTap around it, unlike the phone, school and address boxes, so the
    // field itself receives clicks and typing.
    m_email = new CustomTextField(QStringLiteral("이메일을 입력하세요."), QMarginsF(0, 0, 0, 0), 14, options);
    m_email->setObjectName(QStringLiteral("myInfoEmailField"));
    column->addWidget(new InfoBox(m_email));

    addLabel(column, QStringLiteral("학교정보"), 20);
    m_school = boxText();
    column->addWidget(
        myPageTap(QStringLiteral("myInfoSchoolBox"), new InfoBox(m_school), QStringLiteral("학교 정보")));
    // The address has no label of its own: the smaller gap keeps it under the school label, and
    // its notice carries the same title as the school box.
    DesignUnits::addGap(column, 8);
    m_address = boxText();
    column->addWidget(
        myPageTap(QStringLiteral("myInfoAddressBox"), new InfoBox(m_address), QStringLiteral("학교 정보")));
    DesignUnits::addGap(column, 16);
    column->addWidget(buildActions());
    // Takes the height left over, so the boxes stay together at the top on a tall window.
    column->addStretch(1);
    return body;
}

QWidget *MyInfo::buildActions() {
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    DesignUnits::follow(row, [row] { row->setSpacing(DesignUnits::w(10)); });
    row->addWidget(myPageTap(QStringLiteral("myInfoPasswordChange"),
                             settingText(QStringLiteral("비밀번호 변경"), 13, labelColor),
                             QStringLiteral("비밀번호 변경")));
    // The stretch keeps the password change at the left edge and pushes logout, the bar and
    // withdrawal to the right.
    row->addStretch(1);
    // The tap keeps a QPointer of its own, so it does nothing once the controller has been
    // deleted.
    const QPointer<MyInfoController> controller = m_controller;
    auto *logout = new CInkWell(settingText(QStringLiteral("로그아웃"), 13, labelColor), [controller] {
        if (controller)
            controller->askLogout();
    });
    logout->setObjectName(QStringLiteral("myInfoLogout"));
    row->addWidget(logout);
    auto *bar = new QWidget;
    bar->setFixedSize(1, DesignUnits::h(10));
    // A plain child widget does not paint its palette's Window colour by itself; without this the
    // separator would be invisible.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, VCColor::grey_1());
    bar->setPalette(palette);
    row->addWidget(bar, 0, Qt::AlignVCenter);
    // Asks nothing: the service's page has its own steps.
    auto *withdrawal = new CInkWell(settingText(QStringLiteral("회원탈퇴"), 13, labelColor),
                                    [] { Util::marvikPagePop(QStringLiteral("withdrawal")); });
    withdrawal->setObjectName(QStringLiteral("myInfoWithdrawal"));
    row->addWidget(withdrawal);
    return actions;
}

QWidget *MyInfo::buildBottom() {
    auto *bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("myInfoBottom"));
    auto *column = new QVBoxLayout(bottom);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *consent = new QWidget;
    auto *row = new QHBoxLayout(consent);
    DesignUnits::follow(row, [row] {
        row->setContentsMargins(DesignUnits::w(20), DesignUnits::h(12), DesignUnits::w(20),
                                DesignUnits::h(12));
        row->setSpacing(DesignUnits::w(8));
    });
    // The mark is a picture and not a check box: a tap on the row opens the notice, and the
    // picture changes only when isMarketing does.
    m_consentMark = new QLabel;
    m_consentMark->setObjectName(QStringLiteral("myInfoConsentMark"));
    m_consentMark->setFixedSize(DesignUnits::w(20), DesignUnits::w(20));
    // The pixmap is stretched to the label's fixed square, whatever its own size is.
    m_consentMark->setScaledContents(true);
    row->addWidget(m_consentMark);
    row->addWidget(settingText(QStringLiteral("마케팅 활용 수신동의"), 13, textColor), 1, Qt::AlignVCenter);
    column->addWidget(
        myPageTap(QStringLiteral("myInfoConsent"), consent, QStringLiteral("마케팅 활용 수신동의")));
    column->addWidget(
        myPageTap(QStringLiteral("myInfoEditButton"),
                  new SignInButton(QStringLiteral("기본 정보 수정"), SignInButton::Look::Filled, 55),
                  QStringLiteral("기본 정보 수정")));
    return bottom;
}

// Each value except the e-mail is shown once at once and again on every later announcement. The
// first call fills the widgets from what the controller holds before any reply has arrived. Each
// listener is registered with a widget it writes to.
void MyInfo::bindValues() {
    MyInfoController *c = m_controller;
    // Both parts are read afresh on each call, so either value may change alone. When apply sets
    // the number before the name, the box is written with the new number and the old name first,
    // and the second announcement completes it.
    const auto showPhone = [this, c] {
        m_phone->setText(Util::phonePretty(c->userId()) + QLatin1Char('/') + c->userName());
    };
    showPhone();
    c->userId.listen(m_phone, [showPhone](const QString &) { showPhone(); });
    c->userName.listen(m_phone, [showPhone](const QString &) { showPhone(); });

    const auto showSchool = [this, c] {
        const QString info = c->getSchoolInfo();
        CustomTextStyle style = m_school->style();
        // The hint takes the grey of the labels and a real school the dark text colour. The colour
        // is chosen on every call, so a school that arrives after the hint turns the text dark
        // again.
        style.fontColor = info.isEmpty() ? labelColor : textColor;
        m_school->setStyle(style);
        m_school->setText(info.isEmpty() ? schoolHint : info);
        // A missing address leaves its box empty; the hint belongs to the school box alone.
        m_address->setText(c->school().orgRdnma.value_or(QString()));
    };
    showSchool();
    c->school.listen(m_school, [showSchool](const marvik::data::SchoolData &) { showSchool(); });

    // Only an exact "Y" shows the checked picture. The empty value from before the first load
    // counts as unchecked, just like "N".
    const auto showConsent = [this](const QString &marketing) {
        m_consentMark->setPixmap(assetImage(CheckRow::checkImage(marketing == QLatin1String("Y"))));
    };
    showConsent(c->isMarketing());
    c->isMarketing.listen(m_consentMark, showConsent);

    // There is no first write here, so the field starts with its own placeholder. Every
    // announcement replaces the whole text, including anything typed since the last load.
    c->email.listen(m_email, [this](const QString &email) { m_email->setText(email); });
}
