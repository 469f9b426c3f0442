/*
 * Replaces the metrics, geometry and painting of scroll bars and hands every other control to the
 * proxied platform style. All geometry comes from subControlRect(), which Qt uses to find the part
 * under the mouse and drawComplexControl() uses to place the thumb, so what is drawn and what can
 * be grabbed stay in step.
 */
#include "core/widgets/scroll_bar_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {
constexpr int thickness = 8;
constexpr int minimumThumb = 24;
const QColor thumbColor(0x80, 0x80, 0x80, 0x90);
const QColor pressedThumbColor(0x60, 0x60, 0x60, 0xC0);
} // namespace

void ScrollBarStyle::install() {
    if (dynamic_cast<ScrollBarStyle *>(QApplication::style()))
        return;
    // The application takes ownership of the style.
    QApplication::setStyle(new ScrollBarStyle);
}

int ScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const {
    switch (metric) {
    case PM_ScrollBarExtent:
        return thickness;
    case PM_ScrollBarSliderMin:
        return minimumThumb;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect ScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                     SubControl sub, const QWidget *widget) const {
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect area = bar->rect;
    const int length = horizontal ? area.width() : area.height();
    // Widened first: the difference of two int limits may not fit an int.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    // The thumb takes the visible share of the content: length 200, range 300 and page step 100
    // give 200 * 100 / 400 = 50. With nothing to scroll it fills the bar.
    int thumb = length;
    if (range > 0)
        thumb = int(std::clamp<qint64>(qint64(length) * bar->pageStep / (range + bar->pageStep), minimumThumb,
                                       length));
    // The thumb travels over what it leaves free: in that example 150 pixels, so position 150 of
    // 0..300 starts it at 75.
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumb,
                                              bar->upsideDown);
    const auto span = [&](int from, int size) {
        return horizontal ? QRect(area.left() + from, area.top(), size, area.height())
                          : QRect(area.left(), area.top() + from, area.width(), size);
    };
    QRect rect;
    switch (sub) {
    case SC_ScrollBarSlider:
        rect = span(start, thumb);
        break;
    case SC_ScrollBarSubPage:
        // Sub-page, thumb and add-page tile the bar without gaps, here 75 + 50 + 75 = 200.
        rect = span(0, start);
        break;
    case SC_ScrollBarAddPage:
        rect = span(start + thumb, length - start - thumb);
        break;
    case SC_ScrollBarGroove:
        rect = area;
        break;
    default:
        // No arrow buttons.
        return {};
    }
    // Mirrors the result for right-to-left layouts.
    return visualRect(bar->direction, area, rect);
}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                        QPainter *painter, const QWidget *widget) const {
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (bar->maximum <= bar->minimum)
        return;
    // Only the painted thumb shrinks: an 8 pixel bar shows 4 pixels with a radius of 2, while the
    // full width can still be grabbed.
    const QRect thumb = subControlRect(control, option, SC_ScrollBarSlider, widget).adjusted(2, 2, -2, -2);
    const bool pressed = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(pressed ? pressedThumbColor : thumbColor);
    const double radius = std::min(thumb.width(), thumb.height()) / 2.0;
    painter->drawRoundedRect(QRectF(thumb), radius, radius);
    painter->restore();
}
