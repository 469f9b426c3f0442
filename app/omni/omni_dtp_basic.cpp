/*
 * Builds the picker's body and joins the choices of calendar and spinner into one date-time. Each
 * of the two replaces its own half of the shared value and keeps the other, so they may report in
 * any order. Confirming hands out the value as it stands at the click; cancelling passes none.
 */
#include "omni/omni_dtp_basic.h"

#include "core/widgets/app_fonts.h"
#include "omni/calendar_date_picker.h"
#include "omni/time_picker_spinner.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr double buttonFontPx = 14.0;

// Drops seconds and milliseconds, so 14:35:48.200 becomes 14:35:00. The result is in local time,
// whatever time zone the earlier value carried.
QDateTime withSecondZero(const QDate &day, const QTime &time) {
    return QDateTime(day, QTime(time.hour(), time.minute()));
}
} // namespace

// The times of the bounds are lost here: a lastDate at 09:00 still leaves its whole day open.
Calendar::Calendar(const QDateTime &initialDate, const QDateTime &firstDate, const QDateTime &lastDate,
                   std::function<void(const QDate &)> onDayChosen, QWidget *parent)
    : QWidget(parent), m_picker(new CalendarDatePicker(initialDate.date(), firstDate.date(), lastDate.date(),
                                                       std::move(onDayChosen), this)) {
    setObjectName(QStringLiteral("calendar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picker);
}

PickerTextButton::PickerTextButton(const QString &text, const QString &name, QWidget *parent)
    : QAbstractButton(parent) {
    setText(text);
    setObjectName(name);
    // Focus comes by Tab only, so a clicked button does not keep the focus tint afterwards.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover); // repaints on entering and leaving: the hover shade
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PickerTextButton::sizeHint() const {
    // The width is only a starting value: the Expanding policy and the row's equal stretch widen
    // the button.
    return {64, ButtonRow::rowHeight};
}

void PickerTextButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = palette().color(QPalette::Highlight);
    if (underMouse() || hasFocus() || isDown()) {
        QColor tint = primary;
        // A pressed button is tinted twice as strongly as one that is merely hovered or focused.
        tint.setAlphaF(isDown() ? 0.16f : 0.08f);
        painter.fillRect(rect(), tint);
    }
    QFont font(AppFonts::medium);
    font.setPixelSize(int(buttonFontPx));
    painter.setFont(font);
    painter.setPen(primary);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

ButtonRow::ButtonRow(std::function<void()> onCancel, std::function<void()> onConfirm, QWidget *parent)
    : QWidget(parent),
      m_cancel(new PickerTextButton(QStringLiteral("취소"), QStringLiteral("cancelButton"), this)),
      m_confirm(new PickerTextButton(QStringLiteral("확인"), QStringLiteral("confirmButton"), this)) {
    setObjectName(QStringLiteral("buttonRow"));
    setFixedHeight(rowHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // One pixel between the halves for the divider.
    row->setSpacing(1);
    row->addWidget(m_cancel, 1);
    row->addWidget(m_confirm, 1);
    connect(m_cancel, &QAbstractButton::clicked, this, [onCancel] {
        if (onCancel)
            onCancel();
    });
    connect(m_confirm, &QAbstractButton::clicked, this, [onConfirm] {
        if (onConfirm)
            onConfirm();
    });
}

void ButtonRow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QColor divider = palette().color(QPalette::WindowText);
    divider.setAlphaF(0.2f);
    // QRect::right() is the last pixel inside the button, so one more is the gap left by the
    // spacing. In a row 349 wide with cancel on the left, each half takes 174 pixels, cancel
    // covers 0 to 173 and the divider stands at 174.
    const int x = m_cancel->geometry().right() + 1;
    painter.fillRect(QRect(x, (height() - dividerHeight) / 2, 1, dividerHeight), divider);
}

OmniDtpBasic::OmniDtpBasic(const QDateTime &initialDate, const QDateTime &firstDate,
                           const QDateTime &lastDate, OmniDateTimePickerType type,
                           std::function<void(const QDateTime &)> onConfirm, std::function<void()> onCancel,
                           QWidget *parent)
    : QWidget(parent), m_type(type), m_pickedDateTime(initialDate) {
    setObjectName(QStringLiteral("omniDtpBasic"));
    m_calendar = new Calendar(
        initialDate, firstDate, lastDate, [this](const QDate &day) { dayChosen(day); }, this);
    m_spinner = new TimePickerSpinner(
        initialDate, [this](const QDateTime &time) { timeChanged(time); }, this);
    m_buttons = new ButtonRow(std::move(onCancel), [this, onConfirm = std::move(onConfirm)] {
        if (onConfirm)
            onConfirm(m_pickedDateTime);
    });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_calendar);
    column->addWidget(m_spinner);
    column->addSpacing(spinnerGap);
    // The button row was made without a parent; adding it to the layout makes this widget its
    // owner.
    column->addWidget(m_buttons);
    // Keeps the body from shrinking below its content, so that a low window makes the surrounding
    // area scroll instead of squeezing the parts.
    column->setSizeConstraint(QLayout::SetMinimumSize);
}

// Adds up the parts stacked in the constructor: 346 + 24 + 48 = 418 plus the spinner's height. A
// part added to the column must be added here too, or the dialog's size hint comes out too small.
int OmniDtpBasic::contentHeight() const {
    return CalendarDatePicker::calendarHeight + m_spinner->height() + spinnerGap + ButtonRow::rowHeight;
}

void OmniDtpBasic::dayChosen(const QDate &day) {
    m_pickedDateTime = withSecondZero(day, m_pickedDateTime.time());
}

// The date inside time is ignored: the spinner got initialDate at the start and is not told of
// days chosen since, so taking its date could undo a chosen day.
void OmniDtpBasic::timeChanged(const QDateTime &time) {
    m_pickedDateTime = withSecondZero(m_pickedDateTime.date(), time.time());
}
