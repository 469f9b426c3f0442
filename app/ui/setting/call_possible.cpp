/*
 * Lays out the working-hours screen: the master switch, the days, start and end time, the sound,
 * three more switches and the guide message. Widgets call the controller's setters, and listeners
 * on its values redraw them, so loads and taps take the same path back to the screen. Two sections
 * become active or inactive as a whole: one follows the master switch, the other the controller's
 * guideEnabled. The lists are bound after they have been built, and the destructor removes the
 * controller while the child widgets still exist, which is why the tap callbacks hold guarded
 * pointers.
 */
#include "ui/setting/call_possible.h"

#include "core/widgets/design_units.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/rounded_card.h"
#include "ui/custom/switch_row.h"
#include "ui/custom/switched_section.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/time_picker_dialog.h"
#include "ui/setting/setting_form.h"
#include "ui/setting/sound_option_list.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// Not the whole namespace: its settings record is called CallPossible too.
using marvik::data::PossibleGuideSoundData;
using marvik::data::PossibleSoundData;
namespace ViewType = marvik::data::ViewType;

// The line breaks are part of the text and set where the popup's lines end.
const QString CallPossible::infoMessage = QStringLiteral(
    "법인회선은 학교 관리자가 정한\n문자한도 금액을 먼저 소진 후\nMarvik 포인트가 차감됩니다.");

namespace {

// A round day button: the "on" or "off" image with the day's name over it.
class DayButton : public QWidget {
public:
    // A square with scaled sides, so the image drawn over the whole rect keeps its proportions on
    // every screen size.
    DayButton(const QString &day, QWidget *parent = nullptr) : QWidget(parent), m_day(day) {
        setFixedSize(DesignUnits::w(36), DesignUnits::w(36));
    }
    // Stores the state and asks for a repaint; the image and the text colour are picked in
    // paintEvent. The button does not react to taps itself: the CInkWell around it does, and the
    // new state comes back through the days listener.
    void setOn(bool on) {
        m_on = on;
        update();
    }
    bool isOn() const { return m_on; }
    static QString image(bool on) {
        return on ? QStringLiteral("assets/images/img_check_on_day.png")
                  : QStringLiteral("assets/images/img_check_off_day.png");
    }

protected:
    // The image is drawn first and the name over it, as later drawing covers earlier drawing. The
    // text colour follows the state together with the image: white when on, black when off. The
    // font size is set in pixels from the same scale as the button, so the two grow together.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), assetImage(image(m_on)));
        QFont font(QStringLiteral("Medium"));
        font.setPixelSize(DesignUnits::w(13));
        painter.setFont(font);
        painter.setPen(m_on ? Qt::white : Qt::black);
        painter.drawText(rect(), Qt::AlignCenter, m_day);
    }

private:
    QString m_day;
    bool m_on = false;
};

// A row of a card that paints its border for its place.
class CardPart : public QWidget {
public:
    // viewType tells paintCardRow where in the card this row stands. The border is painted by the
    // row itself, so a card made of several rows needs no frame around them.
    explicit CardPart(QString viewType) : m_viewType(std::move(viewType)) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        paintCardRow(painter, rect(), m_viewType);
    }

private:
    QString m_viewType;
};

CustomText *text(const QString &value, double size, QColor color = QColor(0xFF141414)) {
    CustomTextStyle style;
    style.fontSize = size;
    style.fontColor = color;
    return new CustomText(value, style);
}

} // namespace

// The controller is put before the page is pushed; the page's constructor obtains it with the same
// call and its destructor removes it.
void CallPossible::open() {
    Get::put<PossibleController>();
    pushPage<CallPossible>();
}

CallPossible::CallPossible(QWidget *parent) : Page(parent), m_controller(Get::put<PossibleController>()) {
    setObjectName(QStringLiteral("callPossible"));
    // Copied into the callbacks below, so a tap that comes after the controller has been removed
    // is ignored.
    const QPointer<PossibleController> c(m_controller);
    const SettingEditScreen screen = settingEditScreen(this, QStringLiteral("근무시간"), c);
    m_save = screen.saveButton;
    QVBoxLayout *body = screen.body;

    // Created directly and not through switchBlock: a change of this value also has to switch the
    // sections, so the listener near the end of the constructor updates the row and the sections
    // together.
    m_master =
        new SwitchRow(QStringLiteral("근무시간 사용"),
                      QStringLiteral("근무시간에만 전화수신이 가능합니다.\n휴식시간에 걸려온 전화는 근무 "
                                     "시작시간에\n푸시로 알려드립니다."),
                      c->possibleEnabled(), [c](bool on) {
                          if (c)
                              c->setPossibleEnabled(on);
                      });
    m_master->setObjectName(QStringLiteral("masterRow"));
    body->addWidget(new RoundedCard(m_master));

    // The master row is added to the body before this section and not into it; otherwise switching
    // the hours off would also make the switch that turns them on again inactive.
    m_section = new SwitchedSection;
    auto *section = new QVBoxLayout(m_section);
    section->setContentsMargins(0, 0, 0, 0);
    section->setSpacing(0);
    section->addWidget(settingHeading(QStringLiteral("요일 설정")));
    section->addWidget(daysRow());
    section->addWidget(settingHeading(QStringLiteral("시간 설정")));
    section->addWidget(timeCard());
    m_sound = new SoundSection(soundSourceOf(m_controller.data(), &PossibleController::chooseSound,
                                             &PossibleController::previewSound),
                               QStringLiteral("목소리 선택"));
    section->addWidget(m_sound);
    section->addSpacing(DesignUnits::h(20));
    // switchBlock stores the new row in the member passed first, so m_holiday, and likewise
    // m_notice and m_autoSend, are set by these calls.
    section->addWidget(
        switchBlock(m_holiday, QStringLiteral("공휴일 적용"),
                    QStringLiteral("공휴일은 하루 종일 휴식시간을 적용합니다.\n대체 공휴일이나 임시 "
                                   "공휴일은 포함하지 않습니다."),
                    c->holidayEnabled, &PossibleController::setHolidayEnabled));
    section->addSpacing(DesignUnits::h(10));
    section->addWidget(switchBlock(m_notice, QStringLiteral("휴식시간에 문자수신 알림"),
                                   QStringLiteral("휴식시간에 수신된 문자 알림을 받습니다."),
                                   c->restMessageNotice, &PossibleController::setRestMessageNotice));
    section->addSpacing(DesignUnits::h(10));
    section->addWidget(
        switchBlock(m_autoSend, QStringLiteral("휴식시간에 안내문자 자동발송"),
                    QStringLiteral("휴식시간에 통화 또는 문자를 보낸 상대방에게 안내문자를 자동으로 "
                                   "발송합니다.\n문자 1건당 sms 9원, lms 29원의 Marvik 포인트가 "
                                   "차감됩니다."),
                    c->guideAutoSend, &PossibleController::setGuideAutoSend));
    section->addWidget(infoLine());

    body->addWidget(m_section);
    // Added to the body beside m_section, below it, with an active state of its own that depends
    // on more than the master switch.
    m_guideSection = new SwitchedSection;
    m_guideSection->setObjectName(QStringLiteral("guideSection"));
    auto *guide = new QVBoxLayout(m_guideSection);
    guide->setContentsMargins(0, 0, 0, 0);
    guide->setSpacing(0);
    guide->addWidget(settingHeading(QStringLiteral("안내문자 설정")));
    m_guideInput = new DirectInputField(c->guideTextController);
    // The empty second argument leaves this list without the callback that the first one has for
    // choosing. The input field is made beforehand because the list takes it as its last argument.
    m_guideList = new SoundOptionList(
        [c](int i) {
            if (c)
                c->chooseGuide(i);
        },
        {}, m_guideInput);
    guide->addWidget(m_guideList);
    body->addWidget(m_guideSection);
    body->addStretch(1);

    // Needs m_sound, m_guideList and m_guideInput, so it comes after all three have been created.
    // showActive follows to set both sections for the values present at opening.
    bindLists();
    showActive();
    // The switch is set from the value as well, so a load that changes possibleEnabled moves it
    // without a tap.
    c->possibleEnabled.listen(this, [this](bool on) {
        m_master->setOn(on);
        showActive();
    });
    // This switch decides about the guide message section, so the sections are worked out again
    // when it changes. Its own row is already bound by switchBlock.
    c->guideAutoSend.listen(this, [this](bool) { showActive(); });
}

CallPossible::~CallPossible() {
    Get::removeInstance(typeid(PossibleController), m_controller);
}

// Reads both states afresh instead of taking them as arguments, so either listener can call it and
// the order in which the values change does not matter.
void CallPossible::showActive() {
    const bool on = m_controller->possibleEnabled();
    m_section->setActive(on);
    // A section of its own rather than one inside the other: nested opacity effects do not paint.
    m_guideSection->setActive(m_controller->guideEnabled());
}

// Makes one button for each entry of dayNames. The position in dayNames is also the index given to
// toggleDay and the index into days, so these lists have to keep the same order.
QWidget *CallPossible::daysRow() {
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QPointer<PossibleController> c(m_controller);
    QList<DayButton *> buttons;
    for (int i = 0; i < c->dayNames.size(); ++i) {
        auto *day = new DayButton(c->dayNames[i]);
        auto *tap = new CInkWell(day, [c, i] {
            if (c)
                c->toggleDay(i);
        });
        tap->setObjectName(QStringLiteral("day%1").arg(i));
        row->addWidget(tap);
        // Stretches go between the buttons and not after the last one, so the row fills the full
        // width from edge to edge: seven names would give six equal gaps.
        if (i + 1 < c->dayNames.size())
            row->addStretch(1);
        // m_days keeps the tappable wrapper, while buttons keeps the painted widget inside it,
        // which is the one that has setOn.
        m_days << tap;
        buttons << day;
    }
    // The lambda owns a copy of the pointer list, as it outlives this function. The loop stops at
    // the shorter of the two lists, so a days list with too few entries leaves the remaining
    // buttons as they are.
    const auto show = [buttons](const QList<bool> &days) {
        for (int i = 0; i < buttons.size() && i < days.size(); ++i)
            buttons[i]->setOn(days[i]);
    };
    show(c->days());
    c->days.listen(box, show);
    return box;
}

// Builds the start or the end row, chosen by start. The label is handed back through value, a
// reference to the caller's member, and the tap area goes into m_start or m_end; the returned
// widget is the painted card part around both.
QWidget *CallPossible::timeRow(const QString &label, const QString &viewType, CustomText *&value,
                               bool start) {
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(DesignUnits::w(15), DesignUnits::h(12), DesignUnits::w(15), DesignUnits::h(12));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(DesignUnits::h(4));
    value = text(QString(), 16);
    value->setObjectName(start ? QStringLiteral("startTime") : QStringLiteral("endTime"));
    texts->addWidget(value);
    texts->addWidget(text(label, 12, QColor(0xFF888888)));
    row->addLayout(texts, 1);
    auto *arrow = new QLabel;
    arrow->setPixmap(assetImage(QStringLiteral("assets/images/img_more_arrow.png")));
    arrow->setFixedSize(DesignUnits::w(20), DesignUnits::w(20));
    arrow->setScaledContents(true);
    row->addWidget(arrow);

    const QPointer<PossibleController> c(m_controller);
    // The master switch is checked at the tap and not when the row is built, since it can change
    // while the screen is open.
    auto *tap = new CInkWell(content, [this, c, start] {
        if (!c || !c->possibleEnabled())
            return;
        // Read at the tap, so the dialog opens on the time now stored and not on the one from when
        // the screen was built.
        const QString stored = start ? c->startTime() : c->endTime();
        // The picked time comes back through a callback, possibly after the controller has gone,
        // so c is checked a second time there.
        showTimePickerDialog(this, stored, [c, start](const QString &time) {
            if (!c)
                return;
            if (start)
                c->setStartTime(time);
            else
                c->setEndTime(time);
        });
    });
    tap->setObjectName(start ? QStringLiteral("startRow") : QStringLiteral("endRow"));

    // The tap area lies inside the part that paints the border, with no margins between them, so
    // the row reacts over its full size.
    auto *part = new CardPart(viewType);
    auto *outer = new QVBoxLayout(part);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(tap);
    // A reference to the controller's own value, not a copy: the listener has to be attached to
    // the original to hear of changes.
    Rx<QString> &time = start ? m_controller->startTime : m_controller->endTime;
    // Capturing value by copy stores the label pointer itself, so the lambda does not depend on
    // the reference parameter after the function returns. The controller keeps the raw time, and
    // formatting happens only for display.
    const auto show = [value](const QString &t) { value->setText(Util::formatTime(t)); };
    show(time());
    time.listen(value, show);
    (start ? m_start : m_end) = tap;
    return part;
}

// The two rows have to be marked top and bottom in this order, and without spacing, for their
// borders to join into one card.
QWidget *CallPossible::timeCard() {
    auto *card = new QWidget;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(timeRow(QStringLiteral("시작 시간"), ViewType::top, m_startText, true));
    column->addWidget(timeRow(QStringLiteral("종료 시간"), ViewType::bottom, m_endText, false));
    return card;
}

CheckRow *CallPossible::genderRow(const QString &gender) const {
    return m_sound->voice()->row(gender);
}

// Builds a switch in a card for a value of the controller. The setter comes as a pointer to
// member, so one function serves the holiday, notice and auto-send switches; the displayed state
// follows value, and a tap calls the setter. row is filled before it is wrapped, so the caller's
// member points to the switch row and not to the card.
QWidget *CallPossible::switchBlock(SwitchRow *&row, const QString &title, const QString &note,
                                   Rx<bool> &value, void (PossibleController::*set)(bool)) {
    const QPointer<PossibleController> c(m_controller);
    row = boundSwitchRow(title, note, value, [c, set](bool on) {
        if (c)
            (c->*set)(on);
    });
    return new RoundedCard(row);
}

// Builds the icon and label line that explains the sending costs. The popup's lambda captures
// nothing, because infoMessage is static, so it needs neither the page nor the controller.
QWidget *CallPossible::infoLine() {
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(DesignUnits::w(5), DesignUnits::h(12), 0, DesignUnits::h(4));
    row->setSpacing(DesignUnits::w(5));
    auto *icon = new QLabel;
    icon->setPixmap(assetImage(QStringLiteral("assets/images/info.png")));
    icon->setFixedSize(DesignUnits::w(14), DesignUnits::w(14));
    icon->setScaledContents(true);
    row->addWidget(icon);
    row->addWidget(text(QStringLiteral("법인회선 발송료 안내"), 12, QColor(0xFF888888)), 1);
    // Opens also while the master switch is off: it only informs.
    m_info = new CInkWell(content, [] {
        CommonPopupOptions options;
        options.buttonNum = 1;
        options.popupIcon = QStringLiteral("assets/images/img_warning.png");
        showPopup(commonPopup(infoMessage, options));
    });
    m_info->setObjectName(QStringLiteral("infoRow"));
    return m_info;
}

// Ties the two lists to the controller's data. Each lambda turns one data row into what the list
// draws, so the list widgets need not know the record types.
void CallPossible::bindLists() {
    PossibleController *c = m_controller;
    m_sound->list()->follow(c->soundList, [](const PossibleSoundData &row) { return soundOptionView(row); });
    m_guideList->follow(c->guideList, [](const PossibleGuideSoundData &row) {
        // A guide without a codeName gets an empty title. The view is filled by position, so the
        // order of these values has to match the order of the struct's fields.
        return SoundOptionView{row.codeName.value_or(QString()), row.viewType, row.isSelect, false, {}};
    });
    // The text of the field is tied to guideTextController in the constructor; the message type is
    // a separate value and is followed separately.
    m_guideInput->followSide(c->guideMessageType);
}
