/*
 * Builds the dialog that picks which calls the history shows. The constructor stacks one row per
 * choice, each a CInkWell around a tick and a label, and ties each tick to the controller's
 * callType. A tap goes through choose, which sets callType, runs the callback and then closes the
 * dialog. The ticks are redrawn from callType and not from the tap itself, so a filter set
 * elsewhere moves them too.
 */
#include "ui/custom/call_filter_popup.h"

#include "core/design_units.h"
#include "core/get.h"
#include "core/navigator.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/mainpage/page_call_controller.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr double popupWidth = 260;
const QColor dividerColor(0xFFEEEEEE);

// The palette colour shows only because autoFillBackground is on; a plain child widget would
// otherwise let the popup's white through.
QWidget *thinDivider() {
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, dividerColor);
    line->setPalette(palette);
    return line;
}

} // namespace

// The static list is built on the first call and kept, so the returned reference stays valid. The
// value is what callType is compared with and set to; the label is only shown.
const QList<CallFilterPopup::Choice> &CallFilterPopup::choices() {
    static const QList<Choice> list{{QString(), QStringLiteral("모든전화")},
                                    {QStringLiteral("MISSED"), QStringLiteral("미연결 전화")},
                                    {QStringLiteral("SEND"), QStringLiteral("발신전화")},
                                    {QStringLiteral("RECV"), QStringLiteral("수신전화")}};
    return list;
}

CallFilterPopup::CallFilterPopup(PageCallController *controller, std::function<void()> onChosen,
                                 QWidget *parent)
    : QWidget(parent), m_controller(controller), m_onChosen(std::move(onChosen)) {
    setObjectName(QStringLiteral("callFilterPopup"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(DesignUnits::w(20), DesignUnits::h(20), DesignUnits::w(20), DesignUnits::h(8));
    column->setSpacing(0);

    CustomTextStyle titleStyle;
    titleStyle.fontSize = 17;
    auto *title = new CustomText(QStringLiteral("전화필터"), titleStyle);
    title->setObjectName(QStringLiteral("callFilterTitle"));
    column->addWidget(title);
    column->addSpacing(DesignUnits::h(10));

    int index = 0;
    for (const Choice &choice : choices()) {
        // Dividers go between rows and not above the first, so four choices get three.
        if (index > 0)
            column->addWidget(thinDivider());
        auto *face = new QWidget;
        auto *line = new QHBoxLayout(face);
        line->setContentsMargins(0, DesignUnits::h(14), 0, DesignUnits::h(14));
        line->setSpacing(DesignUnits::w(12));
        CustomIconButton::Options options;
        options.iconSize = QSizeF(20, 20);
        auto *check =
            new CustomIconButton(CheckRow::checkImage(controller->callType() == choice.value), {}, options);
        check->setObjectName(QStringLiteral("callFilterCheck"));
        // The tick is a button and would take the press for itself; letting the mouse through
        // leaves the whole row to the CInkWell.
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(check);
        CustomTextStyle labelStyle;
        labelStyle.fontSize = 15;
        auto *label = new CustomText(choice.label, labelStyle);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(label, 1);
        // The ticks follow the filter while the dialog shows.
        controller->callType.listen(check, [check, value = choice.value](const QString &type) {
            check->setImage(CheckRow::checkImage(type == value));
        });
        // The closure holds its own copy of the value, so it does not depend on the loop variable.
        auto *row = new CInkWell(
            face, [this, value = choice.value] { choose(value); }, 300);
        row->setObjectName(QStringLiteral("callFilterRow%1").arg(index));
        column->addWidget(row);
        ++index;
    }
}

void CallFilterPopup::choose(const QString &value) {
    // The pointer turns null once the controller is destroyed; a tap then does nothing and leaves
    // the dialog open.
    if (!m_controller)
        return;
    // The filter is set before the callback runs, so onChosen already sees the new choice.
    m_controller->callType.set(value);
    if (m_onChosen)
        m_onChosen();
    if (Navigator *navigator = Navigator::showing(this))
        navigator->dialogOf(this).close();
}

// The width is fixed by the design, while the height comes from the layout and so grows with the
// rows.
QSize CallFilterPopup::sizeHint() const {
    return {DesignUnits::w(popupWidth), layout()->sizeHint().height()};
}

void CallFilterPopup::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const double radius = DesignUnits::r(8);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, Qt::white);
}

// The popup is created without a parent, so whoever receives it has to place it in a parent or
// delete it.
QWidget *callFilterPopup(std::function<void()> onChosen) {
    auto *controller = Get::existing<PageCallController>();
    return controller ? new CallFilterPopup(controller, std::move(onChosen)) : nullptr;
}
