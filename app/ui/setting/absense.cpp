/*
 * Lays out the absence settings screen and ties its widgets to the controller. Taps call the
 * controller's setters, and listeners on its values then update the widgets, so a loaded value
 * shows in the same way as a tapped one. The header stays outside the switched section, which
 * keeps the master switch usable while the rest is inactive. The tap callbacks written here hold a
 * guarded pointer, because the destructor removes the controller before Qt deletes the child
 * widgets.
 */
#include "ui/setting/absense.h"

#include "core/widgets/design_units.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_switch.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/rounded_card.h"
#include "ui/custom/switch_row.h"
#include "ui/custom/switched_section.h"
#include "ui/setting/setting_form.h"
#include "ui/setting/sound_option_list.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace marvik::data;

namespace {

// Minutes as the controller stores them, with their labels. The order here is the order of the
// rows, and m_times is filled in step with it, so an index means the same entry in both lists.
const QList<QPair<qint64, QString>> kTimes{
    {30, QStringLiteral("30분")}, {60, QStringLiteral("1시간")}, {120, QStringLiteral("2시간")}};

} // namespace

void Absense::open() {
    pushPage<Absense>();
}

QString Absense::endLine(const QString &expiredTime) {
    return Util::formatDate(expiredTime, QStringLiteral("a h:mm")) +
           QStringLiteral(" 에 부재 중 사용이 종료됨");
}

Absense::Absense(QWidget *parent) : Page(parent), m_controller(Get::put<AbsenseController>()) {
    setObjectName(QStringLiteral("absense"));
    const QPointer<AbsenseController> c(m_controller);
    const SettingEditScreen screen = settingEditScreen(this, QStringLiteral("부재 중 모드"), m_controller);
    m_save = screen.saveButton;
    QVBoxLayout *body = screen.body;
    body->addWidget(new RoundedCard(headerRow()));

    // Everything that depends on the absence mode goes into this one section, so a single
    // setActive call covers the times, the sound, the voice and the notice.
    m_section = new SwitchedSection;
    auto *section = new QVBoxLayout(m_section);
    section->setContentsMargins(0, 0, 0, 0);
    section->setSpacing(0);
    section->addWidget(settingHeading(QStringLiteral("시간 설정")));
    section->addWidget(timeCard());
    m_sound = new SoundSection(
        soundSourceOf(m_controller.data(), &AbsenseController::chooseSound, &AbsenseController::previewSound),
        QStringLiteral("목소리 선택"));
    section->addWidget(m_sound);
    section->addSpacing(DesignUnits::h(20));
    m_notice = boundSwitchRow(QStringLiteral("부재 중에 문자수신 알림"),
                              QStringLiteral("부재 중일 때 수신된 문자 알림을 받습니다."),
                              m_controller->messageReceiveEnabled, [c](bool on) {
                                  if (c)
                                      c->setMessageReceiveEnabled(on);
                              });
    section->addWidget(new RoundedCard(m_notice));
    body->addWidget(m_section);
    body->addStretch(1);

    // The sound rows are drawn from soundList through this mapping; the controller changes the
    // list's data and never touches the row widgets.
    m_sound->list()->follow(m_controller->soundList,
                            [](const AbsenceSoundData &row) { return soundOptionView(row); });

    // Called once by hand for the current value; the listener then handles the changes, such as
    // the one a load brings.
    const auto showEnabled = [this](bool on) { m_section->setActive(on); };
    showEnabled(m_controller->absenceEnabled());
    m_controller->absenceEnabled.listen(this, showEnabled);
}

Absense::~Absense() {
    Get::removeInstance(typeid(AbsenseController), m_controller);
}

// The header offers two ways to the same setter: the switch passes on its own new state, while a
// tap on the rest of the row flips the state held by the controller. Either way showEnd then
// brings the switch and the end line in step with the controller.
QWidget *Absense::headerRow() {
    AbsenseController *c = m_controller;
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(DesignUnits::w(15), DesignUnits::h(15), DesignUnits::w(15), DesignUnits::h(15));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(DesignUnits::h(5));
    CustomTextStyle titleStyle;
    titleStyle.fontSize = 14;
    titleStyle.fontColor = QColor(0xFF141414);
    texts->addWidget(new CustomText(QStringLiteral("부재 중 모드"), titleStyle));
    CustomTextStyle endStyle;
    endStyle.fontSize = 12;
    endStyle.fontColor = QColor(0xFF0ECE8E);
    m_end = new CustomText(QString(), endStyle);
    m_end->setObjectName(QStringLiteral("absenceEnd"));
    texts->addWidget(m_end);
    CustomTextStyle noteStyle;
    noteStyle.fontSize = 12;
    noteStyle.fontColor = QColor(0xFF888888);
    noteStyle.fontFamily = QStringLiteral("Light");
    texts->addWidget(new CustomText(QStringLiteral("부재 중에는 전화 수신이 안됩니다."), noteStyle));
    row->addLayout(texts, 1);
    m_switch = new CustomSwitch(c->absenceEnabled());
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    const QPointer<AbsenseController> alive(c);
    connect(m_switch, &CustomSwitch::toggled, this, [alive](bool on) {
        if (alive)
            alive->setAbsenceEnabled(on);
    });
    m_header = new CInkWell(content, [alive] {
        if (alive)
            alive->setAbsenceEnabled(!alive->absenceEnabled());
    });
    m_header->setObjectName(QStringLiteral("absenceHeader"));

    // The end line needs both the mode switched on and a known end time, so both values are
    // listened to. With the mode on and an empty expiredTime the line is cleared and hidden. The
    // switch is set here too, which is how it follows a tap on the row or a load. The plain
    // pointer c is enough, as the lambda runs just below and from c's own values.
    const auto showEnd = [this, c] {
        m_switch->setOn(c->absenceEnabled());
        const bool shown = c->absenceEnabled() && !c->expiredTime().isEmpty();
        m_end->setText(shown ? endLine(c->expiredTime()) : QString());
        m_end->setVisible(shown);
    };
    showEnd();
    c->absenceEnabled.listen(m_end, [showEnd](bool) { showEnd(); });
    c->expiredTime.listen(m_end, [showEnd](const QString &) { showEnd(); });
    return m_header;
}

QWidget *Absense::timeCard() {
    auto *card = new QWidget;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QPointer<AbsenseController> c(m_controller);
    // The lambda captures the row's minutes rather than its index, so the controller needs to know
    // nothing of the order of kTimes.
    for (qsizetype i = 0; i < kTimes.size(); ++i) {
        const qint64 minutes = kTimes[i].first;
        auto *row = new CheckRow(kTimes[i].second, markerInRun(i, kTimes.size()), false, [c, minutes] {
            if (c)
                c->chooseTime(minutes);
        });
        row->setObjectName(QStringLiteral("time%1").arg(minutes));
        column->addWidget(row);
        m_times << row;
    }
    // A row is checked on an exact match, which also unchecks the others: 60 checks the second row
    // alone. A value without a row, such as the initial 0, leaves all of them unchecked.
    const auto show = [this](qint64 chosen) {
        for (qsizetype i = 0; i < m_times.size(); ++i)
            m_times[i]->setChecked(kTimes[i].first == chosen);
    };
    show(m_controller->absenceTime());
    m_controller->absenceTime.listen(card, show);
    return card;
}

// Finds the row by the position of its minutes in kTimes: 120 is at index 2 and gives the third
// row. Minutes that are not offered give nullptr, so callers have to check.
CheckRow *Absense::timeRow(qint64 minutes) const {
    for (qsizetype i = 0; i < kTimes.size(); ++i)
        if (kTimes[i].first == minutes)
            return m_times.value(i);
    return nullptr;
}

CheckRow *Absense::genderRow(const QString &gender) const {
    return m_sound->voice()->row(gender);
}
