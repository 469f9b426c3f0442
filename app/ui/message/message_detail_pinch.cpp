/*
 * Turns touch and touchpad pinches into text sizes for a bubble list. An application-wide filter
 * picks out the events of the viewport and its descendants, PinchFontScale decides whether a scale
 * is worth applying, and the target's callbacks change the size, block scrolling and store the
 * result.
 */
#include "ui/message/message_detail_pinch.h"

#include <QApplication>
#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>

#include <algorithm>

std::optional<double> PinchFontScale::update(double gestureScale, double currentSize) {
    const double scale = std::clamp(m_reached * gestureScale, minimumScale, maximumScale);
    const double candidate = m_base * scale;
    if (candidate > currentSize * 0.9 && candidate < currentSize * 1.1)
        return std::nullopt;
    m_applied = scale;
    return candidate;
}

BubblePinchArea::BubblePinchArea(QWidget *viewport, double base, PinchTarget target)
    : QObject(viewport), m_viewport(viewport), m_scale(base), m_target(std::move(target)) {
    viewport->setAttribute(Qt::WA_AcceptTouchEvents);
    viewport->grabGesture(Qt::PinchGesture);
    qApp->installEventFilter(this);
}

BubblePinchArea::~BubblePinchArea() {
    qApp->removeEventFilter(this);
}

void BubblePinchArea::pinchTo(double gestureScale) {
    if (const auto size = m_scale.update(gestureScale, m_target.fontSize()))
        m_target.setFontSize(*size);
}

// One pinch can get here twice, by its touch end and by its gesture's finish. The second run ends
// no scale again but still enables scrolling and stores the size.
void BubblePinchArea::pointersLifted() {
    if (m_pinching)
        m_scale.end();
    m_pinching = false;
    m_target.setScrollEnabled(true);
    m_target.storeFontSize();
}

bool BubblePinchArea::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    // The filter sees the whole application's events, so this cheap test on the type comes before
    // the cast and the ancestor walk.
    if (type != QEvent::Gesture && type != QEvent::NativeGesture && type != QEvent::TouchBegin &&
        type != QEvent::TouchUpdate && type != QEvent::TouchEnd && type != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != m_viewport && !m_viewport->isAncestorOf(widget)))
        return false;
    switch (type) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        // A second finger down: the list holds still for the pinch.
        if (static_cast<QTouchEvent *>(event)->pointCount() >= 2)
            m_target.setScrollEnabled(false);
        return false;
    case QEvent::TouchEnd:
    case QEvent::MouseButtonRelease:
        pointersLifted();
        return false;
    case QEvent::Gesture: {
        auto *gesture = static_cast<QGestureEvent *>(event);
        auto *pinch = static_cast<QPinchGesture *>(gesture->gesture(Qt::PinchGesture));
        if (!pinch)
            return false;
        if (pinch->state() == Qt::GestureStarted) {
            m_pinching = true;
            m_target.setScrollEnabled(false);
        } else if (pinch->state() == Qt::GestureUpdated) {
            pinchTo(pinch->totalScaleFactor());
        } else {
            pointersLifted();
        }
        gesture->accept(pinch);
        return true;
    }
    case QEvent::NativeGesture: {
        // A touchpad's pinch: the steps of one gesture multiply.
        auto *native = static_cast<QNativeGestureEvent *>(event);
        if (native->gestureType() == Qt::BeginNativeGesture) {
            m_pinching = true;
            m_nativeScale = 1;
            m_target.setScrollEnabled(false);
        } else if (native->gestureType() == Qt::ZoomNativeGesture) {
            // Each value is a step relative to the last: two steps of 0.1 give 1.1 * 1.1 = 1.21,
            // the cumulative scale update() expects.
            m_nativeScale *= 1 + native->value();
            pinchTo(m_nativeScale);
        } else if (native->gestureType() == Qt::EndNativeGesture) {
            pointersLifted();
        }
        return true;
    }
    default:
        return false;
    }
}
