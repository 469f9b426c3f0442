/*
 * Draws a single line of text at the largest font size that fits the widget's width. The size is
 * worked out afresh at each paint, so a change of text, width or design scale needs no cached
 * value to be reset.
 */
#include "ui/mainpage/fit_text.h"

#include "core/widgets/app_fonts.h"
#include "core/widgets/design_units.h"

#include <QFontMetricsF>
#include <QPainter>

FitText::FitText(double fontSizeUnits, double minFontSizeUnits, QWidget *parent)
    : QWidget(parent), m_fontSize(fontSizeUnits), m_minFontSize(minFontSizeUnits) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// A repaint is enough, without a new layout, because neither size hint depends on the text.
void FitText::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void FitText::setColor(const QColor &color) {
    m_color = color;
    update();
}

QFont FitText::fontAt(int pixelSize) const {
    QFont font = DesignUnits::font(AppFonts::medium, m_fontSize);
    font.setPixelSize(pixelSize);
    return font;
}

// Steps down one pixel at a time and stops at the first size that fits: if 40 to 32 are too wide
// and 31 fits, the result is 31. The lower limit is at least 1, since QFont needs a pixel size
// above zero.
int FitText::fittedPixelSize() const {
    const int largest = DesignUnits::sp(m_fontSize);
    const int smallest = std::max(1, DesignUnits::sp(m_minFontSize));
    const double room = contentsRect().width();
    int size = largest;
    while (size > smallest && QFontMetricsF(fontAt(size)).horizontalAdvance(m_text) > room)
        --size;
    return size;
}

QSize FitText::sizeHint() const {
    return {DesignUnits::w(DesignUnits::designWidth),
            QFontMetrics(fontAt(DesignUnits::sp(m_fontSize))).height()};
}

// A minimum width of 0 lets a layout squeeze the widget below its text; the painting then deals
// with what does not fit.
QSize FitText::minimumSizeHint() const {
    return {0, QFontMetrics(fontAt(DesignUnits::sp(m_minFontSize))).height()};
}

void FitText::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = fontAt(fittedPixelSize());
    painter.setFont(font);
    painter.setPen(m_color);
    // Still too long at the smallest size: the end stays visible, as it is what was typed last.
    const bool fits = QFontMetricsF(font).horizontalAdvance(m_text) <= contentsRect().width();
    painter.drawText(contentsRect(),
                     (fits ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter) | Qt::TextSingleLine,
                     m_text);
}
