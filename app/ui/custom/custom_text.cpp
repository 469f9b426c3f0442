/*
 * Breaks plain text into lines and paints them one by one. layoutLines() does the work for
 * sizeHint(), heightForWidth(), lineCountFor() and the painting, so measured and painted lines
 * follow the same rules. The lines are not cached, so the setters only have to ask for a new
 * layout and a repaint. A width of zero or less means no wrapping.
 */
#include "ui/custom/custom_text.h"

#include "core/widgets/design_units.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

CustomText::CustomText(const QString &text, const CustomTextStyle &style, QWidget *parent)
    : QWidget(parent), m_text(text), m_style(style) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CustomText::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void CustomText::setStyle(const CustomTextStyle &style) {
    m_style = style;
    updateGeometry();
    update();
}

QFont CustomText::textFont() const {
    QFont font = DesignUnits::font(m_style.fontFamily, m_style.fontSize);
    font.setUnderline(m_style.underline);
    return font;
}

std::vector<CustomText::Line> CustomText::layoutLines(int width) const {
    std::vector<Line> lines;
    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    const bool limited = m_style.maxLine > 0;
    // A QTextLayout handles one paragraph, so the text is split first. Empty parts are kept:
    // "a\n\nb" gives three paragraphs, the middle one blank.
    const QStringList paragraphs = m_text.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString &paragraph = paragraphs[p];
        const size_t before = lines.size();
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // Without wrapping the line still needs a width; this one is far beyond any real text.
            line.setLineWidth(width > 0 ? width : 1e6);
            const QString piece = paragraph.mid(line.textStart(), line.textLength());
            lines.push_back({piece, line.naturalTextWidth()});
        }
        layout.endLayout();
        // Gives each paragraph at least one line, so a blank one keeps its height.
        if (lines.size() == before)
            lines.push_back({QString(), 0});
        // Stops only when there is at least one line too many. That surplus tells the code below
        // that text was cut; stopping at exactly maxLine would lose the sign.
        if (limited && int(lines.size()) > m_style.maxLine)
            break;
    }
    if (limited && int(lines.size()) > m_style.maxLine) {
        lines.resize(size_t(m_style.maxLine));
        if (m_style.overflow == TextOverflow::Ellipsis && width > 0) {
            Line &last = lines.back();
            // The last kept line usually fits by itself, so eliding it alone would show no sign of
            // the cut. With the ellipsis appended it either still fits and keeps that ellipsis, or
            // is shortened and gets one from elidedText().
            last.text = metrics.elidedText(last.text + QChar(0x2026), Qt::ElideRight, width);
            last.width = metrics.horizontalAdvance(last.text);
        }
    } else if (m_style.overflow == TextOverflow::Ellipsis && width > 0 && !lines.empty()) {
        // No line was dropped here, so just those still wider than the space after wrapping are
        // shortened.
        for (Line &line : lines)
            if (line.width > width) {
                line.text = metrics.elidedText(line.text, Qt::ElideRight, width);
                line.width = metrics.horizontalAdvance(line.text);
            }
    }
    return lines;
}

int CustomText::lineCountFor(int width) const {
    return int(layoutLines(width).size());
}

int CustomText::linePixels() const {
    // Never below the font's own line spacing: its glyphs reach past the font size, and lines only
    // that far apart would overlap once the text wraps.
    const QFont font = textFont();
    // With a 20-pixel font whose line spacing is 24, a lineHeight of 1.0 gives 24 and 1.5 gives
    // 30.
    return std::max(QFontMetrics(font).lineSpacing(),
                    int(std::lround(font.pixelSize() * m_style.lineHeight)));
}

int CustomText::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    // At least 1, because margins wider than the widget would otherwise give zero or less, which
    // layoutLines() takes as no wrapping, and the height would come out too small.
    const int inner = width > 0 ? std::max(1, width - margins.left() - margins.right()) : width;
    return int(layoutLines(inner).size()) * linePixels() + margins.top() + margins.bottom();
}

QSize CustomText::sizeHint() const {
    const auto lines = layoutLines(0);
    double widest = 0;
    for (const Line &line : lines)
        widest = std::max(widest, line.width);
    // Rounded up, as a width of 80.3 cut to 80 could wrap the last word.
    return QSize(int(std::ceil(widest)), int(lines.size()) * linePixels()).grownBy(contentsMargins());
}

QSize CustomText::minimumSizeHint() const {
    // A minimum text width of 0 lets a layout narrow the widget and wrap the text.
    return QSize(0, linePixels()).grownBy(contentsMargins());
}

void CustomText::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setFont(textFont());
    painter.setPen(m_style.fontColor);
    // With None the text may reach into the margins; only the widget's own edge stops it.
    if (m_style.overflow != TextOverflow::None)
        painter.setClipRect(contentsRect());
    const int lineHeight = linePixels();
    const QFontMetricsF metrics(textFont());
    // The glyphs sit centred in their line box.
    const double baselineOffset =
        (lineHeight - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
    const QRect area = contentsRect();
    const auto lines = layoutLines(area.width());
    const int total = int(lines.size()) * lineHeight;
    // In an area 60 high, two lines of 20 start at 10 when centred and at 20 when at the bottom.
    // Centred text taller than the area gets a negative offset and spills equally at both ends.
    double y = area.top() + (m_style.align & Qt::AlignVCenter  ? (area.height() - total) / 2.0
                             : m_style.align & Qt::AlignBottom ? area.height() - total
                                                               : 0);
    for (const Line &line : lines) {
        // Each line is aligned by its own width, so x starts afresh.
        double x = area.left();
        if (m_style.align & Qt::AlignHCenter)
            x += (area.width() - line.width) / 2;
        else if (m_style.align & Qt::AlignRight)
            x += area.width() - line.width;
        painter.drawText(QPointF(x, y + baselineOffset), line.text);
        y += lineHeight;
    }
}
