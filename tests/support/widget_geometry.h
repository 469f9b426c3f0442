#pragma once

// Where widgets lie on screen, for checks of a screen's layout with real widgets.

#include <QRect>
#include <QWidget>

// The widget's rectangle in its window's coordinates.
inline QRect rectInWindow(const QWidget *widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The widget's window, as a rectangle at the origin.
inline QRect windowRect(const QWidget *widget) {
    return widget->window()->rect();
}
