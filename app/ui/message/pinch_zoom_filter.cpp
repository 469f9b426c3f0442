/*
 * Turns pinches over a viewport into font size changes and holds scrolling off meanwhile. It
 * filters the whole application's events, keeps those of the viewport and its descendants, and
 * feeds touch and touchpad pinches alike into pinchTo as a running scale. Touch ends, mouse
 * releases and finished gestures meet in pointersLifted.
 */
#include "ui/message/pinch_zoom_filter.h"

#include <QApplication>
#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QTouchEvent>

// fontSize and scrollEnabled are kept as references, so both must outlive the filter, which the
// viewport owns as its child.
PinchZoomFilter::PinchZoomFilter(QWidget *viewport, double baseSize, Rx<double> &fontSize,
                                 Rx<bool> &scrollEnabled, std::function<void()> lifted)
    : QObject(viewport), m_viewport(viewport), m_pinch(baseSize), m_fontSize(fontSize),
      m_scrollEnabled(scrollEnabled), m_lifted(std::move(lifted)) {
    viewport->setAttribute(Qt::WA_AcceptTouchEvents);
    viewport->grabGesture(Qt::PinchGesture);
    // Gestures and touches reach the bubbles inside the viewport first.
    qApp->installEventFilter(this);
}

PinchZoomFilter::~PinchZoomFilter() {
    qApp->removeEventFilter(this);
}

// Takes the scale since the gesture began, not the latest step. When update yields no size, the
// font size stays untouched.
void PinchZoomFilter::pinchTo(double gestureScale) {
    if (const auto size = m_pinch.update(gestureScale, m_fontSize()))
        m_fontSize.set(*size);
}

// Runs after a plain click too, so lifted must bear being called with no pinch before it; only the
// pinch's own end is conditional.
void PinchZoomFilter::pointersLifted() {
    if (m_pinching)
        m_pinch.end();
    m_pinching = false;
    m_scrollEnabled.set(true);
    if (m_lifted)
        m_lifted();
}

bool PinchZoomFilter::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Gesture && type != QEvent::NativeGesture && type != QEvent::TouchBegin &&
        type != QEvent::TouchUpdate && type != QEvent::TouchEnd && type != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!m_viewport || !widget || (widget != m_viewport && !m_viewport->isAncestorOf(widget)))
        return false;
    switch (type) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        if (static_cast<QTouchEvent *>(event)->pointCount() >= 2)
            m_scrollEnabled.set(false);
        // Touches are only observed: returning false lets them go on to the bubbles.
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
            m_scrollEnabled.set(false);
        } else if (pinch->state() == Qt::GestureUpdated) {
            pinchTo(pinch->totalScaleFactor());
        } else {
            // Reached by a finished and by a cancelled pinch, so scrolling resumes after either.
            pointersLifted();
        }
        gesture->accept(pinch);
        return true;
    }
    case QEvent::NativeGesture: {
        auto *native = static_cast<QNativeGestureEvent *>(event);
        if (native->gestureType() == Qt::BeginNativeGesture) {
            m_pinching = true;
            m_nativeScale = 1;
            m_scrollEnabled.set(false);
        } else if (native->gestureType() == Qt::ZoomNativeGesture) {
            // A touchpad's pinch: the steps of one gesture multiply.
            m_nativeScale *= 1 + native->value();
            // Two steps of 0.1 give 1.1 and then 1.21, a running total like totalScaleFactor
            // above.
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
