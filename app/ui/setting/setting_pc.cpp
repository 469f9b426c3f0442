/*
 * Builds the PC options screen and ties its rows to values held by the shared controller. Control
 * runs in a circle: a tap writes a value in the controller, and the listeners set up by bindValues
 * then move the check marks and the switch. The tap callbacks themselves touch no mark. The rows
 * are not kept as members but found again by object name, so the names given in buildBody and
 * those used in bindValues must agree. The body has to be built and placed before the values are
 * bound, since binding reaches for the rows and the switch straight away.
 */
#include "ui/setting/setting_pc.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "network/data/list_position.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_switch.h"
#include "ui/custom/custom_text.h"
#include "ui/setting/setting_form.h"
#include "ui/setting/setting_pc_controller.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace marvik::data;

void PCSetting::open() {
    pushPage<PCSetting>();
}

PCSetting::PCSetting(QWidget *parent) : Page(parent), m_controller(PCSettingController::shared()) {
    setObjectName(QStringLiteral("pcSetting"));
    Get::put<SoftphoneController>();
    // The callbacks below capture this pointer and not the page: the controller outlives the
    // screen.
    PCSettingController *c = m_controller;
    auto *frame = new ScreenFrame(this, VCColor::pageGrey(), {.appbarTitle = QStringLiteral("PC 설정")},
                                  settingLeaveArrow(this, c));
    frame->setObjectName(QStringLiteral("pcSettingScreen"));
    auto *scrolled = new QWidget;
    auto *column = new QVBoxLayout(scrolled);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The wheel still scrolls; a bar would only cover the cards' edge.
    frame->addScrollingBody(scrolled, QStringLiteral("pcSettingScroll"))
        ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QString label = QStringLiteral("완료");
    // The button is made before the body is placed because bindLoadState needs both: it locks the
    // one and relabels the other.
    BottomButton *button = frame->addBottomButton(QStringLiteral("saveButton"), label, settingButtonSize,
                                                  [c] { c->saveData(); });
    m_save = button->tapArea();
    QWidget *body = buildBody();
    // The load notice goes in first and so stands above the cards; the body's stretch of 1 gives
    // it the remaining height.
    column->addWidget(bindLoadState(c, body, button, label));
    column->addWidget(body, 1);
    bindValues();
}

// Searches the page's whole widget tree, so a row is found once its card sits in the placed body.
// An unknown name gives nullptr, and bindValues uses the result unchecked: renaming a row means
// changing both places.
CheckRow *PCSetting::row(const QString &objectName) const {
    return findChild<CheckRow *>(objectName);
}

// The row starts unchecked whatever the controller holds; bindValues sets the right mark at the
// end of the constructor.
CheckRow *PCSetting::choice(const QString &objectName, const QString &label, const QString &viewType,
                            std::function<void()> onTap) {
    auto *row = new CheckRow(label, viewType, false, std::move(onTap));
    row->setObjectName(objectName);
    return row;
}

// Adding the rows to the layout makes the box their parent, so they are deleted with it. The order
// of the list is the order on screen and has to fit the viewType each row was given: top first,
// bottom last.
QWidget *PCSetting::card(const QList<CheckRow *> &rows) {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (CheckRow *row : rows)
        column->addWidget(row);
    return box;
}

// Adds the title line and the note under it to column. The column has no spacing of its own, so
// the gaps are the ones added here: 18 above the title, 6 before the note, 10 before the card. The
// title's stretch pushes right, when given, to the far edge.
void PCSetting::addHeading(QVBoxLayout *column, const QString &title, const QString &note, QWidget *right) {
    CustomTextStyle titleStyle;
    titleStyle.fontSize = 15;
    titleStyle.fontColor = QColor(0xFF141414);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(DesignUnits::w(5), 0, 0, 0);
    line->addWidget(new CustomText(title, titleStyle), 1);
    if (right)
        line->addWidget(right, 0, Qt::AlignVCenter);
    CustomTextStyle noteStyle;
    noteStyle.fontSize = 12;
    noteStyle.fontColor = QColor(0xFF888888);
    noteStyle.fontFamily = QStringLiteral("Light");
    auto *text = new CustomText(note, noteStyle);
    text->setContentsMargins(DesignUnits::w(5), 0, 0, 0);
    column->addSpacing(DesignUnits::h(18));
    column->addLayout(line);
    column->addSpacing(DesignUnits::h(6));
    column->addWidget(text);
    column->addSpacing(DesignUnits::h(10));
}

// Three sections, each a heading and a card, with a stretch at the end that keeps them together at
// the top when the window is tall. Ring time and standby taps change values that wait for the
// bottom button.
QWidget *PCSetting::buildBody() {
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("pcSettingBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(DesignUnits::w(15), 0, DesignUnits::w(15), DesignUnits::h(30));
    column->setSpacing(0);
    PCSettingController *c = m_controller;

    addHeading(
        column, QStringLiteral("수신전환 시간"),
        QStringLiteral("전화가 왔을 때 PC에서 먼저 수신신호를 받은 후\n휴대폰으로 수신신호가 넘어갑니다."));
    // A tap on the first row sets dialTimeout to 3; the listener then checks dial3 and unchecks
    // the other two.
    column->addWidget(card({choice(QStringLiteral("dial3"), QStringLiteral("3초 후 전환"), ViewType::top,
                                   [c] { c->dialTimeout.set(3); }),
                            choice(QStringLiteral("dial5"), QStringLiteral("5초 후 전환"), ViewType::middle,
                                   [c] { c->dialTimeout.set(5); }),
                            choice(QStringLiteral("dial7"), QStringLiteral("7초 후 전환"), ViewType::bottom,
                                   [c] { c->dialTimeout.set(7); })}));

    // The first state is given before toggled is connected, so building the switch writes nothing
    // to standbyTime.
    m_switch = new CustomSwitch(c->standbyTime() > 0);
    m_switch->setObjectName(QStringLiteral("standbySwitch"));
    // Switching on starts from 5 minutes and does not bring back an earlier choice: 30, then off
    // (0), then on gives 5.
    connect(m_switch, &CustomSwitch::toggled, this, [c](bool on) { c->standbyTime.set(on ? 5 : 0); });
    addHeading(column, QStringLiteral("부재중"),
               QStringLiteral("PC에서 움직임이 없으면 전화가 왔을 때 PC에서 수신신호를 받지 않고 바로 "
                              "휴대폰으로 수신신호가 넘어갑니다."),
               m_switch);
    // The minute rows stay live with the switch off: a tap turns standby on with that value.
    column->addWidget(card({choice(QStringLiteral("standby5"), QStringLiteral("5분"), ViewType::top,
                                   [c] { c->setstanbyTimeout(5); }),
                            choice(QStringLiteral("standby15"), QStringLiteral("15분"), ViewType::middle,
                                   [c] { c->setstanbyTimeout(15); }),
                            choice(QStringLiteral("standby30"), QStringLiteral("30분"), ViewType::bottom,
                                   [c] { c->setstanbyTimeout(30); })}));

    addHeading(column, QStringLiteral("PC수신 알림음"),
               QStringLiteral("통화와 문자를 수신했을 때 PC알림음을 설정합니다."));
    // These taps do not wait for the bottom button: setReceiveSound writes the preference, and the
    // marks follow from receiveSound.
    column->addWidget(card({choice(QStringLiteral("soundOn"), QStringLiteral("알림음 ON"), ViewType::top,
                                   [c] { c->setReceiveSound(true); }),
                            choice(QStringLiteral("soundOff"), QStringLiteral("알림음 OFF"), ViewType::bottom,
                                   [c] { c->setReceiveSound(false); })}));
    column->addStretch(1);
    return body;
}

// Each value is shown once directly, for what the controller already holds, and then again on its
// changes, be they from a tap, a load or a failed load.
void PCSetting::bindValues() {
    PCSettingController *c = m_controller;
    // The outer rows also take what lies beyond them: 2 would check dial3 and 9 would check dial7,
    // while 4 or 6 would check none. The taps and dialChoice give 3, 5 or 7, so one row is
    // checked.
    const auto showDial = [this](int seconds) {
        row(QStringLiteral("dial3"))->setChecked(seconds <= 3);
        row(QStringLiteral("dial5"))->setChecked(seconds == 5);
        row(QStringLiteral("dial7"))->setChecked(seconds >= 7);
    };
    showDial(c->dialTimeout());
    c->dialTimeout.listen(this, showDial);
    // One number drives both the switch and the rows: 0 turns the switch off and checks no row, 15
    // turns it on and checks standby15.
    const auto showStandby = [this](int minutes) {
        m_switch->setOn(minutes > 0);
        row(QStringLiteral("standby5"))->setChecked(minutes == 5);
        row(QStringLiteral("standby15"))->setChecked(minutes == 15);
        row(QStringLiteral("standby30"))->setChecked(minutes >= 30);
    };
    showStandby(c->standbyTime());
    c->standbyTime.listen(this, showStandby);
    const auto showSound = [this](bool on) {
        row(QStringLiteral("soundOn"))->setChecked(on);
        row(QStringLiteral("soundOff"))->setChecked(!on);
    };
    showSound(c->receiveSound());
    c->receiveSound.listen(this, showSound);
}
