/*
 * Strokes a rounded outline whose whole thickness lies inside rect, and hands the painter back in
 * the state it came in.
 */
#include "ui/custom/focus_ring.h"

#include "core/widgets/design_units.h"

#include <QPainter>

void paintFocusRing(QPainter &painter, const QRect &rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = std::max(2, DesignUnits::w(2));
    painter.setPen(QPen(QColor(0xFF141414), width));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so half its width goes inward: a 2-pixel pen gets an inset of 1.
    const double inset = width / 2;
    const double radius = DesignUnits::r(4);
    painter.drawRoundedRect(QRectF(rect).adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}
