/*
 * Lets the user pick a time of day on wheels and delivers it as text through the dialog's result.
 * The stored text is parsed into the starting position; confirming closes the dialog with the time
 * as a string, cancelling closes it without a value, and the result callback passes on strings
 * alone. The two buttons reach the dialog through a shared handle that is filled in after the
 * picker has been built.
 */
#include "ui/dialog/time_picker_dialog.h"

#include "core/widgets/dark_palette.h"
#include "core/widgets/navigator.h"
#include "omni/omni_dtp_basic.h"
#include "omni/time_picker_spinner.h"
#include "util/widgets/navigation_service.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

TimePickerDialog::TimePickerDialog(const QTime &initial, std::function<void(const QTime &)> onConfirm,
                                   std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("timePickerDialog"));
    setPalette(darkPalette());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(16);
    m_spinner = new TimePickerSpinner(QDateTime(QDate::currentDate(), initial), {});
    column->addWidget(m_spinner);
    // The wheels are read at the moment of the tap, so onConfirm gets the position shown then and
    // not the initial one.
    m_buttons =
        new ButtonRow(std::move(onCancel), [this, onConfirm = std::move(onConfirm)] { onConfirm(time()); });
    column->addWidget(m_buttons);
}

QTime TimePickerDialog::time() const {
    return m_spinner->getDateTime().time();
}

QSize TimePickerDialog::sizeHint() const {
    // The width is fixed; the height comes from the layout of wheels and buttons.
    return {width, QWidget::sizeHint().height()};
}

void TimePickerDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(path, palette().color(QPalette::Base));
}

std::optional<QTime> parseStoredTime(const QString &stored) {
    // Anchored, so the whole text must fit: "9:5" matches and "09:05:00" does not.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("(\\d{1,2}):(\\d{1,2})")));
    const QRegularExpressionMatch match = form.match(stored);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern lets "24:00" and "12:75" through; QTime's range check turns them away.
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt());
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QString storedTime(const QTime &time) {
    return time.toString(QStringLiteral("HH:mm"));
}

DialogHandle showTimePickerDialog(QWidget *context, const QString &stored,
                                  std::function<void(const QString &time)> onPicked, const QTime &now) {
    Navigator *navigator = context ? NavigationService::instance().navigatorOf(context) : nullptr;
    if (!navigator)
        return {};
    const QTime initial = parseStoredTime(stored).value_or(QTime(now.hour(), now.minute()));
    // The button callbacks are made before showDialog returns the handle, so they share one on the
    // heap that is assigned below, before a tap can use it.
    auto handle = std::make_shared<DialogHandle>();
    auto *picker = new TimePickerDialog(
        initial, [handle](const QTime &time) { handle->close(storedTime(time)); },
        [handle] { handle->close(); });
    const QPointer<QWidget> caller(context);
    *handle =
        navigator->showDialog(picker, {}, [caller, onPicked = std::move(onPicked)](const QVariant &result) {
            // A cancelled picker brings no string and stops here. The guarded pointer covers a
            // page destroyed while the picker was open.
            if (caller && onPicked && result.typeId() == QMetaType::QString)
                onPicked(result.toString());
        });
    return *handle;
}
