/*
 * Lets the teacher choose a sending time and keeps the bar's text in step with it. A tap on the
 * bar runs pick, which opens the picker; a confirmed value is written to the shared Rx, and the
 * bar's own listener then rewrites the text. Since the text follows the Rx and not the picker, a
 * change made elsewhere shows up too.
 */
#include "ui/message/message_reserve_date_picker.h"

#include "core/clock.h"
#include "core/widgets/design_units.h"
#include "omni/omni_date_time_picker.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/row_parts.h"
#include "util/preference.h"
#include "util/widgets/util.h"

#include <QPointer>
#include <QVBoxLayout>

bool showMyDatePicker(QWidget *context, const QDateTime &reserveTime,
                      std::function<void(const QDateTime &picked)> picked) {
    const QString expiry = Preference::instance().getExpiredDate().trimmed();
    const std::optional<QDateTime> lastDate = expiry.isEmpty() ? std::nullopt : Util::parseDateTime(expiry);
    // The expiry is the upper end of the picker, so without a usable date there is no range to
    // offer. The parse can fail in two ways, with no value or with an invalid QDateTime, and both
    // are refused.
    if (!lastDate || !lastDate->isValid())
        return false;
    // From now on, so a day passed over once can be chosen again.
    const DialogHandle handle =
        showOmniDateTimePicker(context, Clock::current().now(), reserveTime, *lastDate,
                               [picked = std::move(picked)](const std::optional<QDateTime> &value) {
                                   // An empty value means the picker ended without a choice; the
                                   // time then stays as it was.
                                   if (value && picked)
                                       picked(*value);
                               });
    return handle.isOpen();
}

ReserveTimeBar::ReserveTimeBar(Rx<QDateTime> &reserveTime, QWidget *parent)
    : QWidget(parent), m_reserveTime(reserveTime) {
    setObjectName(QStringLiteral("reserveTimeBar"));
    withBackground(this, QColor(0xFFE6E6E6));
    CustomTextStyle style;
    style.fontSize = 14;
    style.fontColor = QColor(0xFF555555);
    style.align = Qt::AlignCenter;
    m_text = new CustomText(label(reserveTime()), style);
    m_text->setObjectName(QStringLiteral("reserveTimeText"));
    // The text fills the ink well, so it must let the mouse through for the tap to arrive.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPointer<ReserveTimeBar> self(this);
    auto *tap = new CInkWell(m_text, [self] {
        if (self)
            self->pick();
    });
    tap->setObjectName(QStringLiteral("reserveTimeTap"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tap);
    DesignUnits::follow(this, [layout] {
        layout->setContentsMargins(DesignUnits::w(10), DesignUnits::h(10), DesignUnits::w(10),
                                   DesignUnits::h(10));
    });
    m_reserveTime.listen(this, [this](const QDateTime &time) { m_text->setText(label(time)); });
}

QString ReserveTimeBar::label(const QDateTime &reserveTime) {
    return QStringLiteral("예약 발송 : ") +
           Util::formatDate2(reserveTime, QStringLiteral("M월 d일(E) a h:mm"));
}

QString ReserveTimeBar::text() const {
    return m_text->text();
}

void ReserveTimeBar::pick() {
    // The picker can outlast the bar, so its callback checks that the bar still exists before it
    // writes the time.
    const QPointer<ReserveTimeBar> self(this);
    showMyDatePicker(this, m_reserveTime(), [self](const QDateTime &picked) {
        if (self)
            self->m_reserveTime.set(picked);
    });
}
