/*
 * Frames the picker's body as a dialog and turns the way it closes into an optional date-time. The
 * body's two callbacks close the dialog through its handle, with the picked value or without one.
 * The navigator's result callback then tells the cases apart by the type of the result and calls
 * onDone.
 */
#include "omni/omni_date_time_picker.h"

#include "core/widgets/dark_palette.h"
#include "core/widgets/navigator.h"
#include "util/widgets/navigation_service.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace {

// Only the days are compared, so bounds on the same day pass whatever their times. An initialDate
// outside the range passes too.
bool makesCalendar(const QDateTime &firstDate, const QDateTime &initialDate, const QDateTime &lastDate) {
    return firstDate.isValid() && initialDate.isValid() && lastDate.isValid() &&
           firstDate.date() <= lastDate.date();
}

} // namespace

OmniDateTimePicker::OmniDateTimePicker(const QDateTime &initialDate, const QDateTime &firstDate,
                                       const QDateTime &lastDate, OmniDateTimePickerType type,
                                       QWidget *parent)
    : QWidget(parent), m_scroll(new QScrollArea(this)) {
    setObjectName(QStringLiteral("omniDateTimePicker"));
    setPalette(darkPalette());
    setMaximumSize(OmniDtpBasic::maxWidth, OmniDtpBasic::maxHeight);
    // Both callbacks read m_handle when they run, not when they are made, so the handle may be set
    // after construction.
    m_body = new OmniDtpBasic(
        initialDate, firstDate, lastDate, type, [this](const QDateTime &picked) { m_handle.close(picked); },
        [this] { m_handle.close(); });
    m_scroll->setObjectName(QStringLiteral("pickerScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_body);
    // Must follow setWidget(), which turns the body's background filling on; a filled body would
    // paint over the rounded corners.
    m_body->setAutoFillBackground(false);
}

QSize OmniDateTimePicker::sizeHint() const {
    return {OmniDtpBasic::maxWidth, std::min(m_body->contentHeight(), OmniDtpBasic::maxHeight)};
}

void OmniDateTimePicker::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(path, palette().color(QPalette::Base));
}

void OmniDateTimePicker::resizeEvent(QResizeEvent *) {
    m_scroll->setGeometry(rect());
}

DialogHandle showOmniDateTimePicker(QWidget *context, const QDateTime &firstDate,
                                    const QDateTime &initialDate, const QDateTime &lastDate,
                                    PickerDone onDone) {
    // Without a context onDone is not called at all, unlike the refusal below.
    if (!context)
        return {};
    // The dialog may outlive its caller, so the result callback checks this guarded pointer before
    // answering.
    const QPointer<QWidget> caller(context);
    Navigator *navigator = NavigationService::instance().navigatorOf(context);
    // The refusal is answered from the event loop, after this function has returned. With context
    // as the timer's receiver, the answer is dropped if context is destroyed first.
    if (!navigator || !makesCalendar(firstDate, initialDate, lastDate)) {
        // An expired line or a bad date: no calendar without pages, and the caller keeps its time.
        QTimer::singleShot(0, context, [onDone] {
            if (onDone)
                onDone(std::nullopt);
        });
        return {};
    }
    auto *picker = new OmniDateTimePicker(initialDate, firstDate, lastDate);
    DialogOptions options;
    options.transitionMs = OmniDateTimePicker::transitionMs;
    options.fitHeight = true;
    const DialogHandle handle =
        navigator->showDialog(picker, options, [caller, onDone](const QVariant &result) {
            if (!caller || !onDone)
                return;
            // A result of another type, such as the empty one of a close without a value, counts
            // as no choice.
            if (result.typeId() == QMetaType::QDateTime)
                onDone(result.toDateTime());
            else
                onDone(std::nullopt);
        });
    // The handle exists only after showDialog(); until it is set here, the picker's buttons have
    // no dialog to close.
    picker->setHandle(handle);
    return handle;
}
