/*
 * Lets a widget's first paint and a fallback timer race to start the same work. Both end in
 * fire(), and whichever comes first takes the work. The watcher is a child of the widget, so it
 * goes with it.
 */
#include "controller/softphone/after_first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

AfterFirstPaint::AfterFirstPaint(QWidget *widget, QObject *context, std::function<void()> work)
    : QObject(widget), m_context(context), m_work(std::move(work)) {
    widget->installEventFilter(this);
}

void AfterFirstPaint::run(QWidget *widget, int latestMs, QObject *context, std::function<void()> work) {
    auto *watch = new AfterFirstPaint(widget, context, std::move(work));
    QTimer::singleShot(latestMs, watch, &AfterFirstPaint::fire);
}

bool AfterFirstPaint::eventFilter(QObject *watched, QEvent *event) {
    // The paint is on screen once this event is handled; the work comes on the turn after.
    if (event->type() == QEvent::Paint && !m_scheduled) {
        m_scheduled = true;
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, &AfterFirstPaint::fire);
    }
    // The event is only observed; returning true would keep the widget from painting.
    return false;
}

void AfterFirstPaint::fire() {
    if (!m_work)
        return;
    const std::function<void()> work = std::move(m_work);
    // Emptied before work runs, so a second fire() finds nothing, even from an event loop inside
    // work.
    m_work = nullptr;
    deleteLater();
    if (m_context)
        work();
}
