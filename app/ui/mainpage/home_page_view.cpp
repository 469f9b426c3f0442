/*
 * Places the pages in a row, one view width apart, and slides them by a fractional position.
 * Drags, jumps and animation ticks all end in setPosition, which clamps the position, moves the
 * pages and then emits pageChanged for each page reached. A press stops a running animation and
 * the release starts a new one towards a whole page.
 */
#include "ui/mainpage/home_page_view.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr int settleMs = 300;
// A drag over this share of a page moves on to the next page.
constexpr double pageTurnShare = 0.2;
} // namespace

// The reported page starts equal to the position, so the initial page itself is never announced
// through pageChanged.
HomePageView::HomePageView(int initialPage, QWidget *parent)
    : QWidget(parent), m_position(initialPage), m_reportedPage(initialPage) {
    setObjectName(QStringLiteral("homePageView"));
    // Setting the start and end values of a stopped animation emits too; only a running one moves pages.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_animation.state() == QAbstractAnimation::Running)
            setPosition(value.toDouble());
    });
}

void HomePageView::addPage(QWidget *page) {
    page->setParent(this);
    m_pages.push_back(page);
    placePages();
}

QWidget *HomePageView::pageAt(int index) const {
    return index >= 0 && index < pageCount() ? m_pages[size_t(index)] : nullptr;
}

void HomePageView::jumpToPage(int page) {
    m_animation.stop();
    setPosition(page);
}

void HomePageView::animateToPage(int page, int durationMs, const QEasingCurve &curve) {
    m_animation.stop();
    m_animation.setStartValue(m_position);
    // The inner max keeps the upper bound at 0 while there are no pages, since clamp needs low <=
    // high.
    m_animation.setEndValue(double(std::clamp(page, 0, std::max(0, pageCount() - 1))));
    m_animation.setDuration(durationMs);
    m_animation.setEasingCurve(curve);
    m_animation.start();
}

void HomePageView::setPosition(double position) {
    m_position = std::clamp(position, 0.0, double(std::max(0, pageCount() - 1)));
    placePages();
    const int page = int(std::lround(m_position));
    if (page == m_reportedPage)
        return;
    // One report per page reached, in order, also when a tick skips over one.
    const int step = page > m_reportedPage ? 1 : -1;
    // Going from page 1 to page 3 emits 2, then 3. The field advances before each signal, so
    // currentPage() read inside a slot already gives the page being reported.
    while (m_reportedPage != page) {
        m_reportedPage += step;
        Q_EMIT pageChanged(m_reportedPage);
    }
}

void HomePageView::placePages() {
    const int w = width();
    for (int i = 0; i < pageCount(); ++i) {
        QWidget *page = m_pages[size_t(i)];
        // At width 400 and position 2.25, page 2 sits at -100 and page 3 at 300, while page 1 at
        // -500 is hidden.
        const int x = int(std::lround((i - m_position) * w));
        page->setGeometry(x, 0, w, height());
        // Only pages inside the view are shown.
        page->setVisible(x < w && x + w > 0);
    }
}

void HomePageView::resizeEvent(QResizeEvent *) {
    placePages();
}

void HomePageView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The drag takes over a moving view where it stands, so the start position can be fractional.
    m_animation.stop();
    m_dragging = true;
    m_dragStartX = event->position().x();
    m_dragStartPosition = m_position;
    event->accept();
}

void HomePageView::mouseMoveEvent(QMouseEvent *event) {
    if (!m_dragging || width() <= 0)
        return QWidget::mouseMoveEvent(event);
    // Dragging 100 px to the left in a 400 px view raises the position by 0.25.
    setPosition(m_dragStartPosition - (event->position().x() - m_dragStartX) / width());
    event->accept();
}

void HomePageView::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    const double moved = m_position - m_dragStartPosition;
    const double start = std::round(m_dragStartPosition);
    double target = std::round(m_position);
    // A drag from 2.0 to 2.3 rounds back to 2 but exceeds the share, so it goes on to 3; one to
    // 2.1 returns to 2. A target past either end is clamped by animateToPage.
    if (std::abs(moved) > pageTurnShare && target == start)
        target = start + (moved > 0 ? 1 : -1);
    animateToPage(int(target), settleMs, QEasingCurve::OutCubic);
    event->accept();
}
