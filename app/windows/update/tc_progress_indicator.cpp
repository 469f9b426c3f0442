/*
 * Draws a rounded bar from one stored percentage: a grey track, a coloured part growing from the
 * left, and a centred label on top. setPercent() stores a value and schedules a repaint;
 * paintEvent() works out fill and text afresh.
 */
#include "windows/update/tc_progress_indicator.h"

#include "core/widgets/app_fonts.h"
#include "core/widgets/design_units.h"
#include "util/widgets/vc_color.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
constexpr double barHeight = 28;
}

TCProgressIndicator::TCProgressIndicator(int percent, double width, QWidget *parent)
    : QWidget(parent), m_percent(percent), m_width(width) {
    setObjectName(QStringLiteral("progressIndicator"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TCProgressIndicator::setPercent(int percent) {
    // An unchanged value returns before update(), so repeated reports of the same percent cause no
    // repaint.
    if (percent == m_percent)
        return;
    m_percent = percent;
    update();
}

QString TCProgressIndicator::label() const {
    return m_percent == 100 ? QStringLiteral("설치 진행 중...") : QStringLiteral("다운로드 중...");
}

QSize TCProgressIndicator::sizeHint() const {
    return {DesignUnits::w(m_width), DesignUnits::h(barHeight)};
}

void TCProgressIndicator::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const double radius = std::min(box.height() / 2, double(DesignUnits::r(14)));
    QPainterPath track;
    track.addRoundedRect(box, radius, radius);
    painter.fillPath(track, VCColor::lightGrey_3());

    // The percent is stored as given and clamped only for the fill: -5 draws none, 37 fills 0.37
    // of the width.
    const double fraction = std::clamp(m_percent, 0, 100) / 100.0;
    if (fraction > 0) {
        painter.save();
        // The fill is a square-cornered rectangle; clipping to the track gives it the rounded
        // ends.
        painter.setClipPath(track);
        painter.fillRect(QRectF(box.left(), box.top(), box.width() * fraction, box.height()),
                         VCColor::sigNormal());
        painter.restore();
    }
    painter.setPen(VCColor::black_18());
    painter.setFont(DesignUnits::font(AppFonts::medium, 12));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, label());
}
