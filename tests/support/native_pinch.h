#pragma once

#include <QApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWidget>

// One step of a touchpad pinch at (50, 50) of the widget (begin, zoom by value, end).
inline void sendNativePinch(QWidget *widget, Qt::NativeGestureType type, double value) {
    const QPointF at(50, 50);
    QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                              widget->mapToGlobal(at), value, QPointF());
    QApplication::sendEvent(widget, &event);
}
