/*
 * Paints a flat button whose colours depend on the pointer, the keyboard focus and the pressed
 * state, all read afresh at each repaint.
 */
#include "windows/update/dialog_button.h"

#include "core/widgets/app_fonts.h"
#include "core/widgets/design_units.h"
#include "util/widgets/vc_color.h"

#include <QPainter>

DialogButton::DialogButton(const QString &text, const QBrush &fill, const QColor &textColor, QWidget *parent)
    : QAbstractButton(parent), m_fill(fill), m_textColor(textColor) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover); // repaints on entering and leaving: the hover shade
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DialogButton::sizeHint() const {
    return {DesignUnits::w(100), DesignUnits::h(48)};
}

void DialogButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Strong focus includes focus by clicking, so a clicked button stays shaded until the focus
    // moves elsewhere.
    const bool highlighted = underMouse() || hasFocus() || isDown();
    // The fill is a brush, so a gradient in object-bounding coordinates stretches over the whole
    // button. The label changes colour together with the fill to stay readable on the light grey.
    painter.fillRect(rect(), highlighted ? QBrush(VCColor::lightGrey_3()) : m_fill);
    painter.setPen(highlighted ? VCColor::black_18() : m_textColor);
    painter.setFont(DesignUnits::font(AppFonts::medium, 15));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
