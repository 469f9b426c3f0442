/*
 * Watches the main window through an application-wide event filter and emits resumed once per
 * return. Hiding or minimising sets m_away, and the first later event that finds the window
 * visible and active clears it.
 */
#include "controller/window_resume_watcher.h"

#include "core/widgets/navigator.h"
#include "util/widgets/navigation_service.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

WindowResumeWatcher::WindowResumeWatcher(QObject *parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

WindowResumeWatcher::~WindowResumeWatcher() {
    if (auto *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

QWidget *WindowResumeWatcher::mainWindow() {
    Navigator *navigator = NavigationService::instance().navigatorKey();
    return navigator ? navigator->window() : nullptr;
}

bool WindowResumeWatcher::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    // The filter sees the events of every object, so the cheap type test comes before the window
    // lookup.
    if (type != QEvent::Hide && type != QEvent::Show && type != QEvent::WindowStateChange &&
        type != QEvent::WindowActivate && type != QEvent::ActivationChange)
        return false;
    QWidget *window = mainWindow();
    if (!window || watched != window)
        return false;
    if (type == QEvent::Hide || window->isMinimized()) {
        m_away = true;
        return false;
    }
    if (m_away && window->isVisible() && window->isActiveWindow()) {
        // Cleared before the signal, so window events caused by a slot cannot emit it again.
        m_away = false;
        Q_EMIT resumed();
    }
    return false;
}
