/*
 * Builds the common parts of the settings edit screens: headings, bound rows, the load notice and
 * the whole frame with its save button. Rows and notices show an Rx value once when built and then
 * listen to it, with the widget as the listener's context. settingEditScreen joins the pieces: the
 * controller's guard locks the body until a snapshot exists, while the notice and the button stay
 * outside the lock so that a failed load can be repeated.
 */
#include "ui/setting/setting_form.h"

#include "core/widgets/design_units.h"
#include "core/widgets/page.h"
#include "network/data/list_position.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/switch_row.h"
#include "ui/custom/switched_section.h"
#include "ui/setting/setting_edit_controller.h"
#include "util/while_alive.h"
#include "util/widgets/vc_color.h"

#include <QEvent>
#include <QPainter>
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
    // Makes one tap handler per row, each with its own copy of onChoose and of the value it
    // reports.
    const auto choose = [onChoose](const QString &value) { return [onChoose, value] { onChoose(value); }; };
    m_male =
        new CheckRow(QStringLiteral("남자"), marvik::data::ViewType::top, false, choose(QStringLiteral("M")));
    m_male->setObjectName(QStringLiteral("genderM"));
    m_female = new CheckRow(QStringLiteral("여자"), marvik::data::ViewType::bottom, false,
                            choose(QStringLiteral("F")));
    m_female->setObjectName(QStringLiteral("genderF"));
    column->addWidget(m_male);
    column->addWidget(m_female);
    // A tap only reports the choice; the check marks follow the Rx value. Anything other than "M"
    // or "F", such as an empty gender, leaves both rows unchecked.
    const auto show = [this](const QString &value) {
        m_male->setChecked(value == QLatin1String("M"));
        m_female->setChecked(value == QLatin1String("F"));
    };
    show(gender());
    gender.listen(this, show);
}

// Every value other than "M" gives the female row, so the result is never null.
CheckRow *GenderCard::row(const QString &gender) const {
    return gender == QLatin1String("M") ? m_male : m_female;
}

// The row keeps a reference to value, so the Rx must outlive the row.
SwitchRow *boundSwitchRow(const QString &title, const QString &note, Rx<bool> &value,
                          std::function<void(bool)> set) {
    // The tap callback needs the row before it exists, so it shares a holder that is filled after
    // construction. The QPointer inside also covers a setter that destroys the row.
    auto row = std::make_shared<QPointer<SwitchRow>>();
    auto *made = new SwitchRow(title, note, value(), [row, &value, set = std::move(set)](bool on) {
        set(on);
        // Puts the row back to the real value when the setter refuses: with value false, a tap to
        // on that changes nothing ends in setOn(false).
        if (*row)
            (*row)->setOn(value());
    });
    *row = made;
    value.listen(made, [made](bool on) { made->setOn(on); });
    return made;
}

namespace {

// Lies over a locked part in the page's grey, so that the part looks as a master switch's dimmed
// section does (its opacity over the grey) without an opacity effect over the sections' own.
class LockedVeil : public QWidget {
public:
    // A child that is in no layout gets no geometry of its own, so the veil copies the covered
    // widget's size here and follows its resizes through the event filter.
    explicit LockedVeil(QWidget *covered) : QWidget(covered) {
        setObjectName(QStringLiteral("lockedVeil"));
        setGeometry(covered->rect());
        covered->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == parent()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
                raise(); // parts added later stay under it
        }
        // The veil only watches; returning false lets the covered widget handle its events as
        // usual.
        return false;
    }
    void paintEvent(QPaintEvent *) override {
        QColor veil = VCColor::pageGrey();
        // The alpha is the complement of the dimmed opacity: at an opacity of 0.4 the veil would
        // be painted at 0.6, letting 0.4 of the content through.
        veil.setAlphaF(1.0 - SwitchedSection::dimmedOpacity);
        QPainter(this).fillRect(rect(), veil);
    }
};

} // namespace

CustomText *settingLoadNotice(const QString &text, Rx<bool> &failed) {
    CustomTextStyle style;
    style.fontSize = 13;
    style.fontColor = QColor(0xFF141414);
    style.align = Qt::AlignCenter;
    auto *notice = new CustomText(text, style);
    notice->setObjectName(QStringLiteral("loadFailedNotice"));
    notice->setContentsMargins(0, DesignUnits::h(14), 0, DesignUnits::h(4));
    notice->setVisible(failed());
    failed.listen(notice, [notice](bool on) { notice->setVisible(on); });
    return notice;
}

// The guard controls whether the part can be edited, and the veil only gives the matching look.
// The caller has to place the returned notice, and outside the locked part, or the veil would
// cover it.
CustomText *bindLoadState(SettingEditController *controller, QWidget *locked, BottomButton *button,
                          const QString &label) {
    controller->guard().bindEditable(locked);
    auto *veil = new LockedVeil(locked);
    controller->guard().followSnapshot(veil, [veil](bool loaded) { veil->setVisible(!loaded); });

    CustomText *notice = settingLoadNotice(SettingEditController::loadFailedText, controller->loadFailed);
    // The listener lives as long as the notice, which may outlast the button.
    const QPointer<BottomButton> shownButton(button);
    controller->loadFailed.listen(notice, [shownButton, label](bool failed) {
        if (shownButton)
            shownButton->setLabel(failed ? SettingEditController::loadAgainLabel : label);
    });
    // The listener hears only later changes, so a load that had already failed needs its label set
    // here.
    if (button && controller->loadFailed())
        button->setLabel(SettingEditController::loadAgainLabel);
    return notice;
}

SettingEditScreen settingEditScreen(Page *page, const QString &title, SettingEditController *controller) {
    SettingEditScreen built;
    auto *frame = new ScreenFrame(page, VCColor::pageGrey(), {.appbarTitle = title},
                                  settingLeaveArrow(page, controller));
    frame->setObjectName(QStringLiteral("settingEditScreen"));
    auto *scrolled = new QWidget;
    auto *column = new QVBoxLayout(scrolled);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Only this inner widget is locked and veiled; the notice goes above it in the outer column.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("settingEditBody"));
    built.body = new QVBoxLayout(content);
    built.body->setContentsMargins(DesignUnits::w(15), DesignUnits::h(10), DesignUnits::w(15),
                                   DesignUnits::h(30));
    built.body->setSpacing(0);
    built.scroll = frame->addScrollingBody(scrolled, QStringLiteral("settingEditScroll"));
    const QString label = QStringLiteral("완료");
    // The tap goes to save, which itself chooses between loading again, doing nothing, showing a
    // failed check and sending.
    BottomButton *button = frame->addBottomButton(QStringLiteral("saveButton"), label, settingButtonSize,
                                                  whileAlive(controller, &SettingEditController::save));
    built.saveButton = button->tapArea();
    column->addWidget(bindLoadState(controller, content, button, label));
    // The stretch gives the body the height left over, so a short form still fills the scroll
    // area.
    column->addWidget(content, 1);
    return built;
}

CustomText *settingText(const QString &text, double size, const QColor &color, const QString &family) {
    CustomTextStyle style;
    style.fontSize = size;
    style.fontColor = color;
    style.fontFamily = family;
    return new CustomText(text, style);
}

// Also attaches the guard to the page, so call it while building the screen. The arrow closes the
// page only when checkData allows it, and does nothing once the controller is gone.
std::function<void()> settingLeaveArrow(Page *page, SettingEditController *controller) {
    controller->guard().attach(page);
    return [c = QPointer<SettingEditController>(controller)] {
        if (c)
            settingLeaveAction(c->checkData());
    };
}
