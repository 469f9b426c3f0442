/*
 * Draws a bottom tab bar with a raised circle that slides between tabs, in step with a selection
 * controller held outside. A tap does not move the circle directly: mouseReleaseEvent sets the
 * controller, its changed signal runs selectionChanged, and that starts the animation and reports
 * the change. Each animation step passes through tick, which renews the per-tab states, the mask
 * and the picture together. The previous index, the current index and the progress between them
 * decide where circle, icons and labels are drawn.
 */
#include "ui/custom/circular_bottom_navigation.h"

#include "core/widgets/app_fonts.h"
#include "core/widgets/design_units.h"
#include "ui/custom/asset_image.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double labelFontSize = 10;
constexpr double labelLineHeight = 1.3;
constexpr double newDotSize = 11;
constexpr double shadowBlur = 2;
const QString newDotPath = QStringLiteral("assets/images/main_new.png");

} // namespace

// The value is stored before the signal goes out, because selectionChanged reads it back through
// value().
void CircularBottomNavigationController::set(std::optional<int> value) {
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT changed();
}

CircularBottomNewIconController &CircularBottomNewIconController::iconController() {
    static CircularBottomNewIconController instance;
    return instance;
}

void CircularBottomNewIconController::set(std::optional<bool> value) {
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT changed();
}

// Both control points lie above 1 in y, so the result climbs past 1 (about 1.05 at its highest)
// before it settles. Code that uses the progress has to cope with values over 1.
QEasingCurve CircularBottomNavigation::selectionCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.27, 1.21), QPointF(0.77, 1.09), QPointF(1, 1));
    return curve;
}

CircularBottomNavigation::CircularBottomNavigation(std::vector<CircularTabItem> tabItems,
                                                   const CircularBottomNavigationOptions &options,
                                                   SelectedCallback selectedCallback,
                                                   CircularBottomNavigationController *controller,
                                                   CircularBottomNewIconController *newIconController,
                                                   QWidget *parent)
    : QWidget(parent), m_items(std::move(tabItems)), m_options(options),
      m_selectedCallback(std::move(selectedCallback)), m_controller(controller),
      m_newIconController(newIconController), m_newDot(assetImage(newDotPath)) {
    setObjectName(QStringLiteral("circularBottomNavigation"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    DesignUnits::follow(this, [this] { setFixedHeight(barAreaHeight()); });
    for (const CircularTabItem &item : m_items)
        m_icons.push_back(assetImage(item.iconPath));

    // Previous and current start out equal, so the circle rests on its tab and no slide is shown
    // at first.
    m_currentIndex = m_controller ? m_controller->value() : std::nullopt;
    m_previousIndex = m_currentIndex;
    m_itemsSelectedState.assign(m_items.size(), 0.0);
    // The controller may hold an index that has no tab; all states then stay 0.
    if (m_currentIndex && *m_currentIndex >= 0 && *m_currentIndex < int(m_items.size()))
        m_itemsSelectedState[size_t(*m_currentIndex)] = 1.0;

    // The animation applies the curve itself, so the value that reaches tick is already eased.
    m_itemsController.setStartValue(0.0);
    m_itemsController.setEndValue(1.0);
    m_itemsController.setDuration(m_options.animationDurationMs);
    m_itemsController.setEasingCurve(selectionCurve());
    connect(&m_itemsController, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { tick(value.toDouble()); });

    if (m_controller)
        connect(m_controller, &CircularBottomNavigationController::changed, this,
                &CircularBottomNavigation::selectionChanged);
    if (m_newIconController) {
        m_newIcon = m_newIconController->value().value_or(false);
        connect(m_newIconController, &CircularBottomNewIconController::changed, this, [this] {
            m_newIcon = m_newIconController->value().value_or(false);
            update();
        });
    }
}

// With the default options at scale 1 this is 60 + 52 / 2 + 3 = 89.
int CircularBottomNavigation::barAreaHeight() const {
    return DesignUnits::h(m_options.barHeight) + DesignUnits::w(m_options.circleSize) / 2 +
           DesignUnits::w(m_options.circleStrokeWidth);
}

// Without tabs the width is 0, which avoids a division by zero.
double CircularBottomNavigation::tabWidth() const {
    return m_items.empty() ? 0.0 : double(width()) / double(m_items.size());
}

// -1 stands for no selection. With no previous tab the start equals the target, so the circle
// appears in place without sliding. From tab 1 to tab 3, a progress of 0.5 gives 2.0 and an
// overshoot of 1.05 gives 3.1.
double CircularBottomNavigation::selectedPos() const {
    if (!m_currentIndex)
        return -1;
    const double from = m_previousIndex.value_or(*m_currentIndex);
    return from + (*m_currentIndex - from) * m_itemsAnimation;
}

double CircularBottomNavigation::itemSelectedState(int index) const {
    if (index < 0 || index >= int(m_itemsSelectedState.size()))
        return 0;
    return m_itemsSelectedState[size_t(index)];
}

// Both edges are rounded from the same products, so neighbours meet without gap or overlap: 100
// pixels over three tabs give edges 0, 33, 67 and 100.
QRect CircularBottomNavigation::tabRect(int index) const {
    const int barHeight = DesignUnits::h(m_options.barHeight);
    const double w = tabWidth();
    const int left = int(std::lround(index * w));
    const int right = int(std::lround((index + 1) * w));
    return {left, height() - barHeight, right - left, barHeight};
}

QSize CircularBottomNavigation::sizeHint() const {
    return {DesignUnits::w(DesignUnits::designWidth), barAreaHeight()};
}

void CircularBottomNavigation::selectionChanged() {
    const std::optional<int> value = m_controller ? m_controller->value() : std::nullopt;
    if (value == m_currentIndex)
        return;
    // The slide starts from the old target, even if the circle was still on its way there.
    m_previousIndex = m_currentIndex;
    m_currentIndex = value;
    // start() does nothing on a running animation, so it is stopped first. tick(0) sets the
    // starting picture before the first frame.
    m_itemsController.stop();
    tick(0);
    m_itemsController.start();
    const bool tapped = m_tapped;
    // The callback may destroy this widget; self is then null and m_tapped is not written here.
    const QPointer<CircularBottomNavigation> self(this);
    if (m_selectedCallback)
        m_selectedCallback(m_previousIndex, m_currentIndex, tapped);
    if (self)
        m_tapped = false;
}

void CircularBottomNavigation::tick(double t) {
    m_itemsAnimation = t;
    // Clearing all states first drops tabs left half raised by an interrupted slide. From tab 0 to
    // tab 2 of three, t = 0.25 gives 0.75, 0 and 0.25.
    std::fill(m_itemsSelectedState.begin(), m_itemsSelectedState.end(), 0.0);
    const auto setState = [this](std::optional<int> index, double value) {
        if (index && *index >= 0 && *index < int(m_itemsSelectedState.size()))
            m_itemsSelectedState[size_t(*index)] = value;
    };
    if (m_previousIndex != m_currentIndex)
        setState(m_previousIndex, 1 - t);
    setState(m_currentIndex, m_previousIndex == m_currentIndex ? 1.0 : t);
    updateMask();
    update();
}

void CircularBottomNavigation::resizeEvent(QResizeEvent *) {
    updateMask();
}

void CircularBottomNavigation::updateMask() {
    const int barHeight = DesignUnits::h(m_options.barHeight);
    const int blur = std::max(1, DesignUnits::h(shadowBlur));
    QRegion shown(0, height() - barHeight - blur, width(), barHeight + blur);
    if (m_currentIndex) {
        const int circle = DesignUnits::w(m_options.circleSize);
        const int left = int(std::floor(selectedPos() * tabWidth() + tabWidth() / 2 - circle / 2.0));
        // The position is rounded down, so the extra pixel on each side keeps the smoothed edge of
        // the circle from being cut.
        shown += QRegion(left - 1, 0, circle + 2, circle + 2, QRegion::Ellipse);
    }
    setMask(shown);
}

// Only the bar strip counts: a point on the part of the circle above the bar belongs to no tab and
// gives -1.
int CircularBottomNavigation::tabAt(QPoint pos) const {
    for (int i = 0; i < int(m_items.size()); ++i)
        if (tabRect(i).contains(pos))
            return i;
    return -1;
}

void CircularBottomNavigation::mousePressEvent(QMouseEvent *event) {
    // Other buttons store -1, which the release never accepts as a tab.
    m_pressedTab = event->button() == Qt::LeftButton ? tabAt(event->position().toPoint()) : -1;
    event->accept();
}

void CircularBottomNavigation::mouseReleaseEvent(QMouseEvent *event) {
    const int tab = tabAt(event->position().toPoint());
    // Press and release must hit the same tab, so dragging off to another one cancels the tap.
    const bool same = tab >= 0 && tab == m_pressedTab;
    m_pressedTab = -1;
    event->accept();
    // The selected tab has no tap area.
    if (!same || std::optional<int>(tab) == m_currentIndex || !m_controller)
        return;
    // set emits changed during the call, so selectionChanged sees the flag and reports the change
    // as a tap; changes from other code find it false.
    m_tapped = true;
    m_controller->set(tab);
    m_tapped = false;
}

void CircularBottomNavigation::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const int areaHeight = height();
    const int barHeight = DesignUnits::h(m_options.barHeight);
    const int barTop = areaHeight - barHeight;
    const double circle = DesignUnits::w(m_options.circleSize);
    const double stroke = DesignUnits::w(m_options.circleStrokeWidth);
    const double w = tabWidth();

    const double blur = std::max(1, DesignUnits::h(shadowBlur));
    QLinearGradient shadow(0, barTop - blur, 0, barTop);
    shadow.setColorAt(0, QColor(0xCC, 0xCC, 0xCC, 0));
    shadow.setColorAt(1, QColor(0xCC, 0xCC, 0xCC, 0xB0));
    painter.fillRect(QRectF(0, barTop - blur, width(), blur), shadow);
    painter.fillRect(QRect(0, barTop, width(), barHeight), m_options.barColor);

    if (m_currentIndex) {
        // Centres the circle on its tab: with w = 120, position 1 and a circle of 52, left is 120
        // + 60 - 26 = 154.
        const double left = selectedPos() * w + w / 2 - circle / 2;
        const QRectF outer(left, 0, circle, circle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_options.circleStrokeColor);
        // The ring is a full disc with a smaller one on top: a circle of 52 with a stroke of 3
        // leaves 46 for the inner disc.
        painter.drawEllipse(outer);
        const QColor circleColor = (*m_currentIndex >= 0 && *m_currentIndex < int(m_items.size()))
                                       ? m_items[size_t(*m_currentIndex)].circleColor
                                       : QColor(Qt::black);
        painter.setBrush(circleColor);
        painter.drawEllipse(outer.adjusted(stroke, stroke, -stroke, -stroke));
    }

    QFont labelFont = DesignUnits::font(AppFonts::medium, labelFontSize);
    labelFont.setWeight(QFont::Bold);
    const double labelHeight = DesignUnits::sp(labelFontSize) * labelLineHeight;
    const double lowered = areaHeight - circle;

    for (int i = 0; i < int(m_items.size()); ++i) {
        const QRect rect = tabRect(i);
        const double s = itemSelectedState(i);
        const bool current = m_currentIndex == i;
        // The size follows the current index and not s, so the icon grows at once while its
        // position still moves.
        const double iconSize = DesignUnits::w(m_options.iconsSize) * (current ? 1.2 : 1.0);
        // With the default sizes a raised icon climbs 30 + 3 = 33, from about the bar's centre at
        // 59 to the circle's centre at 26. s is not clamped here, so the icon overshoots along
        // with the circle.
        const double raise = s * (barHeight / 2.0 + stroke);
        const QRectF icon(rect.center().x() + 0.5 - iconSize / 2,
                          rect.center().y() + 0.5 - iconSize / 2 - raise, iconSize, iconSize);
        if (!m_icons[size_t(i)].isNull())
            painter.drawPixmap(icon, m_icons[size_t(i)], m_icons[size_t(i)].rect());

        // Only the second tab carries the dot, which starts at the icon's centre and sticks out a
        // quarter of its height above it.
        if (i == 1 && m_newIcon && !m_newDot.isNull()) {
            const double dot = DesignUnits::w(newDotSize);
            painter.drawPixmap(QRectF(icon.center().x(), icon.top() - dot / 4, dot, dot), m_newDot,
                               m_newDot.rect());
        }

        // s can exceed 1 during the overshoot, while an opacity must stay within 0 to 1.
        const double opacity = std::clamp(s, 0.0, 1.0);
        if (opacity <= 0)
            continue;
        // Under the raised icon, in the lower half of the bar; sinks out of the bar as s falls.
        const double labelTop = circle + (areaHeight - circle - labelHeight) / 2 + (1 - s) * lowered;
        // With the default sizes a label 13 high sits at 52 + (37 - 13) / 2 = 64 for s = 1 and
        // would be at 101, below the 89 of the widget, for s = 0. Saving and restoring keeps the
        // opacity and the clip from reaching the next tab's icon.
        painter.save();
        painter.setOpacity(opacity);
        painter.setFont(labelFont);
        painter.setPen(Qt::white);
        painter.setClipRect(rect);
        painter.drawText(QRectF(rect.left(), labelTop, rect.width(), labelHeight), Qt::AlignCenter,
                         m_items[size_t(i)].title);
        painter.restore();
    }
}
