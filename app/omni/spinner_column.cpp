/*
 * Scrolls and paints one column of equally high rows, moved by dragging, flinging or the wheel.
 * Moves go through setOffset, which clamps the offset, updates the middle row's style and emits
 * offsetChanged. A drag gathers pointer samples; its release turns them into a velocity, asks the
 * physics for a target row and runs a spring there, and cameToRest follows at the end. A press, a
 * jump or a wheel step drops a running spring without that signal.
 */
#include "omni/spinner_column.h"

#include "core/widgets/app_fonts.h"

#include <QAbstractAnimation>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int itemHeight = int(ItemScrollPhysics::itemExtent);
constexpr int styleChangeMs = 250;
// Samples older than this before the release do not count towards its velocity.
constexpr qint64 velocityWindowMs = 100;
constexpr double maxFlingVelocity = 8000.0;
// The theme's small headline (middle row) and large body (other rows) sizes.
constexpr double middleFontPx = 24.0;
constexpr double rowFontPx = 16.0;

// Runs a column along its spring until it is at the target.
class SettleAnimation : public QAbstractAnimation {
public:
    SettleAnimation(SpringSimulation simulation, ScrollBehaviour tolerance,
                    std::function<void(double)> moveTo, QObject *parent)
        : QAbstractAnimation(parent), m_simulation(simulation), m_tolerance(tolerance),
          m_moveTo(std::move(moveTo)) {}
    // -1 means no fixed length: the animation runs until updateCurrentTime stops it.
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int ms) override {
        const double t = ms / 1000.0;
        if (m_simulation.isDone(t, m_tolerance)) {
            // Lands exactly on the target, not just within the tolerance, so a later release there
            // finds nothing left to settle. The move comes before stop(), because stop() reports
            // finished and listeners should then see the final offset.
            m_moveTo(m_simulation.target());
            stop();
            return;
        }
        m_moveTo(m_simulation.x(t));
    }

private:
    SpringSimulation m_simulation;
    ScrollBehaviour m_tolerance;
    std::function<void(double)> m_moveTo;
};

// Takes presses and wheel turns so that they never reach the moving column beneath.
class Cover : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A plain QWidget ignores these events and Qt then passes them to the parent, which here is
    // the column itself; accepting them ends that.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
};

} // namespace

SpinnerColumn::SpinnerColumn(int rowCount, std::function<QString(int)> rowText,
                             const ItemScrollPhysics &physics, int width, QWidget *parent)
    : QWidget(parent), m_rowCount(rowCount), m_rowText(std::move(rowText)), m_physics(physics),
      m_cover(new Cover(this)), m_styleAnimation(new QVariantAnimation(this)) {
    setFixedSize(width, visibleRows * itemHeight);
    m_cover->setObjectName(QStringLiteral("cover"));
    m_cover->setGeometry(rect());
    m_cover->hide();
    m_styleAnimation->setDuration(styleChangeMs);
    m_styleAnimation->setStartValue(0.0);
    m_styleAnimation->setEndValue(1.0);
    connect(m_styleAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_styleProgress = v.toDouble();
        update();
    });
    // Taken now so that the first small move is not mistaken for a change of the middle row.
    m_middle = middleRow();
}

SpinnerColumn::~SpinnerColumn() = default;

// A list with no more rows than are visible gives 0 and cannot scroll.
double SpinnerColumn::maxOffset() const {
    return std::max(0, (m_rowCount - visibleRows) * itemHeight);
}

// The row nearest the top edge, plus one: at offset 130, 2.17 rounds to 2 and row 3 is the middle.
// The change falls at half a row, so 90 already gives 2 + 1 = 3.
int SpinnerColumn::middleRow() const {
    return int(std::lround(m_offset / itemHeight)) + 1;
}

// Reports offsetChanged if the clamped offset differs, but not cameToRest.
void SpinnerColumn::jumpTo(double offset) {
    stopSettling();
    setOffset(offset);
    // A jump shows the same rows elsewhere in the list: the style moves with it at once.
    m_styleAnimation->stop();
    // -1 matches no row, so nothing is painted as fading out.
    m_previousMiddle = -1;
    m_middle = middleRow();
    m_styleProgress = 1.0;
}

bool SpinnerColumn::isSettling() const {
    return m_settle && m_settle->state() == QAbstractAnimation::Running;
}

void SpinnerColumn::setCovered(bool covered) {
    m_cover->setVisible(covered);
    if (covered)
        m_cover->raise();
}

bool SpinnerColumn::isCovered() const {
    return m_cover->isVisible();
}

QSize SpinnerColumn::sizeHint() const {
    return size();
}

void SpinnerColumn::setOffset(double offset) {
    offset = std::clamp(offset, 0.0, maxOffset());
    if (offset == m_offset)
        return;
    m_offset = offset;
    // Done before the signal, so that listeners already see the new middle row.
    highlightMiddle();
    update();
    Q_EMIT offsetChanged(m_offset);
}

void SpinnerColumn::highlightMiddle() {
    const int middle = middleRow();
    if (middle == m_middle)
        return;
    m_previousMiddle = m_middle;
    m_middle = middle;
    m_styleProgress = 0.0;
    // start() does nothing on a running animation, so it is stopped first to begin again at 0. A
    // row still fading from an earlier change drops to the normal size at once.
    m_styleAnimation->stop();
    m_styleAnimation->start();
}

void SpinnerColumn::stopSettling() {
    if (!m_settle)
        return;
    // An unbounded animation reports finished on every stop; a caught settle is no rest.
    QObject::disconnect(m_settle, nullptr, this, nullptr);
    m_settle->stop();
    // Deleted later because this can run inside the animation's own update: its move emits
    // offsetChanged, and a listener may call jumpTo.
    m_settle->deleteLater();
    m_settle = nullptr;
}

// Expects no spring to be running, since m_settle is simply replaced; the press has already
// stopped any earlier one. velocity is in pixels a second, positive towards later rows.
void SpinnerColumn::release(double velocity) {
    const auto target = m_physics.createBallisticSimulation(m_offset, velocity, maxOffset());
    if (!target) {
        Q_EMIT cameToRest();
        return;
    }
    auto *settle = new SettleAnimation(
        SpringSimulation(m_physics.behaviour().spring, m_offset, *target, velocity), m_physics.behaviour(),
        [this](double x) { setOffset(x); }, this);
    // Stored before start(), so that a listener calling jumpTo on the very first move can already
    // stop it.
    m_settle = settle;
    connect(settle, &QAbstractAnimation::finished, this, [this, settle] {
        // Cleared before the signal, so that a listener of cameToRest sees the column at rest and
        // can move it again.
        m_settle = nullptr;
        settle->deleteLater();
        Q_EMIT cameToRest();
    });
    settle->start();
}

double SpinnerColumn::releaseVelocity(qint64 releaseMs) const {
    QList<QPair<qint64, double>> recent;
    for (const auto &sample : m_samples)
        if (releaseMs - sample.first <= velocityWindowMs)
            recent << sample;
    // The release itself is a sample, so a pointer held still for longer than the window leaves
    // just that one and gives 0. Equal timestamps would divide by zero.
    if (recent.size() < 2 || recent.last().first == recent.first().first)
        return 0.0;
    // The pointer moving up moves the list forward (a growing offset).
    const double pointer = (recent.last().second - recent.first().second) * 1000.0 /
                           double(recent.last().first - recent.first().first);
    // A pointer going from y 200 to 150 in 50 ms moves at -1000 pixels a second, which is +1000
    // for the list.
    return std::clamp(-pointer, -maxFlingVelocity, maxFlingVelocity);
}

void SpinnerColumn::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Must be read before stopSettling(), which forgets the spring. It marks a press that caught a
    // moving column, possibly between two rows.
    m_held = isSettling();
    stopSettling();
    m_pressed = true;
    m_dragging = false;
    m_pressY = event->position().y();
    m_pressOffset = m_offset;
    m_samples = {{qint64(event->timestamp()), m_pressY}};
}

void SpinnerColumn::mouseMoveEvent(QMouseEvent *event) {
    if (!m_pressed)
        return;
    const double y = event->position().y();
    m_samples << qMakePair(qint64(event->timestamp()), y);
    if (!m_dragging && std::abs(y - m_pressY) <= dragSlop)
        return;
    m_dragging = true;
    // Measured from the press, not from the last move: pressed at y 100 with offset 120, a pointer
    // at y 70 gives 150. On leaving the slop the column therefore catches up at once, and after
    // pulling past an end the pointer must come back the same way before the column moves.
    setOffset(m_pressOffset - (y - m_pressY));
}

void SpinnerColumn::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    // A caught column must settle on a row even without a drag; it then goes to the nearest one at
    // velocity 0. A plain tap on a resting column does nothing and emits no signal.
    const bool scrolled = m_dragging || m_held;
    const qint64 at = qint64(event->timestamp());
    m_samples << qMakePair(at, event->position().y());
    const double velocity = m_dragging ? releaseVelocity(at) : 0.0;
    m_dragging = false;
    m_held = false;
    if (scrolled)
        release(velocity);
}

void SpinnerColumn::wheelEvent(QWheelEvent *event) {
    // Accepted even when nothing moves, so that a surrounding scroll area does not scroll instead.
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0 || m_pressed)
        return;
    // Turning back drops the part of a notch gathered in the other direction.
    if ((delta > 0) != (m_wheelDelta > 0))
        m_wheelDelta = 0;
    m_wheelDelta += delta;
    // Fine-grained wheels send parts of a notch, which add up here. The division cuts towards
    // zero, so both directions need a full notch, and the rest stays for the next event.
    const int notches = m_wheelDelta / wheelNotch;
    if (notches == 0)
        return;
    m_wheelDelta -= notches * wheelNotch;
    // Turning the wheel away from the user (a positive delta) shows the earlier rows.
    const double row = std::round(m_offset / itemHeight) - notches;
    // Steps count from the nearest row: at offset 130, one notch towards the user gives row 2 + 1
    // = 3 and target 180. The column goes there directly, without a spring.
    const double target = std::clamp(row * itemHeight, 0.0, maxOffset());
    stopSettling();
    if (target == m_offset)
        return;
    setOffset(target);
    Q_EMIT cameToRest();
}

void SpinnerColumn::resizeEvent(QResizeEvent *) {
    m_cover->setGeometry(rect());
}

void SpinnerColumn::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    const int first = std::max(0, int(std::floor(m_offset / itemHeight)));
    // Rows cut by the upper or lower edge are included; the widget clips what sticks out.
    const int last = std::min(m_rowCount - 1, int(std::ceil((m_offset + height()) / itemHeight)));
    for (int row = first; row <= last; ++row) {
        double emphasis = 0.0;
        // The two rows trade sizes: at progress 0.25 the new middle row has 16 + 8 * 0.25 = 18
        // pixels and the previous one 16 + 8 * 0.75 = 22.
        if (row == m_middle)
            emphasis = m_styleProgress;
        else if (row == m_previousMiddle)
            emphasis = 1.0 - m_styleProgress;
        QFont font(AppFonts::medium);
        font.setPixelSize(int(std::lround(rowFontPx + (middleFontPx - rowFontPx) * emphasis)));
        painter.setFont(font);
        const QRectF cell(0, row * itemHeight - m_offset, width(), itemHeight);
        painter.drawText(cell, Qt::AlignCenter, m_rowText(row));
    }
}
