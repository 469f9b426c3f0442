/*
 * Turns mouse and key input around a wrapped child into tap, tap-down and long-press callbacks. A
 * left press starts the long-press timer, and its release becomes a tap if no long press came
 * first and the pointer is still inside. Return, Enter and Space lead to the same tap, which drops
 * those that follow too closely. Focus, move, resize and hide events keep the focus ring in step
 * once setKeyboardReachable has made it.
 */
#include "ui/custom/c_ink_well.h"

#include "core/clock.h"
#include "core/widgets/design_units.h"
#include "ui/custom/focus_ring.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int longPressMs = 500;

// Drawn just around the tap area, beside it in its parent: over its face, which would cover
// anything the tap area paints itself, and clear of the face's text.
class FocusRingOverlay : public QWidget {
public:
    explicit FocusRingOverlay(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    void surround(QWidget *well) {
        QWidget *parent = well->parentWidget();
        if (!parent)
            return;
        // The ring starts as a child of the tap area and moves beside it here. setParent hides a
        // widget, so show has to come after it.
        if (parentWidget() != parent)
            setParent(parent);
        const int margin = DesignUnits::w(4);
        // Clipped to the parent: a tap area flush with the parent's left edge gets no margin on
        // that side.
        setGeometry(well->geometry().adjusted(-margin, -margin, margin, margin).intersected(parent->rect()));
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        paintFocusRing(painter, rect());
    }
};

} // namespace

CInkWell::CInkWell(QWidget *child, Callback onTap, int intervalMs, QWidget *parent)
    : QWidget(parent), m_child(child), m_onTap(std::move(onTap)), m_intervalMs(intervalMs) {
    setObjectName(QStringLiteral("cInkWell"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Plain children ignore clicks, which then reach the tap area; buttons inside keep theirs.
    if (child)
        layout->addWidget(child);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(longPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        if (!m_pressed || !m_onLongPress)
            return;
        // Set before the callback, so the release that follows does not count as a tap too.
        m_longPressed = true;
        m_onLongPress();
    });
}

void CInkWell::tap() {
    const qint64 now = Clock::current().monotonicMs();
    const std::optional<qint64> previous = m_previousTapMs;
    // A dropped tap also restarts the wait. With an interval of 300, taps at 0, 200 and 400 ms run
    // only the first, since 400 is measured from 200; one at 701 runs again.
    m_previousTapMs = now;
    if (previous && now - *previous <= m_intervalMs)
        return;
    if (m_onTap)
        m_onTap();
}

void CInkWell::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_longPressed = false;
    if (m_onLongPress)
        m_longPress.start();
    // The callback may destroy this widget, and the guard tells whether it did.
    const QPointer<CInkWell> self(this);
    if (m_onTapDown)
        m_onTapDown();
    if (self)
        event->accept();
}

void CInkWell::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    // The press is closed before tap runs, so no member is touched after a callback that may
    // destroy the widget.
    m_pressed = false;
    m_longPress.stop();
    event->accept();
    if (!m_longPressed && rect().contains(event->position().toPoint()))
        tap();
}

CInkWell::~CInkWell() {
    // The ring may stand in the parent.
    delete m_ring;
}

void CInkWell::setKeyboardReachable() {
    if (m_ring)
        return;
    // Tab reaches the widget, but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    m_ring = new FocusRingOverlay(this);
}

void CInkWell::keyPressEvent(QKeyEvent *event) {
    // Keys a focused child passed on (a line edit's Enter) are not a tap.
    const bool activates =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (!m_ring || !hasFocus() || !activates)
        return QWidget::keyPressEvent(event);
    event->accept();
    // A held key repeats; the repeats are taken but give no further taps.
    if (!event->isAutoRepeat())
        tap();
}

void CInkWell::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    placeRing();
}

void CInkWell::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    if (m_ring)
        m_ring->hide();
}

void CInkWell::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    placeRing();
}

void CInkWell::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeRing();
}

void CInkWell::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    if (m_ring)
        m_ring->hide();
}

void CInkWell::placeRing() {
    // Without focus the ring stays as it is, so moving or resizing the widget does not bring it
    // up.
    if (m_ring && hasFocus())
        static_cast<FocusRingOverlay *>(m_ring.data())->surround(this);
}
