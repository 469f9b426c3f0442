#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

// A drag down by distance pixels with the left button, pressed on pressed and moved in ten steps,
// as a mouse pulls a list beyond its top.
inline void pullDown(QWidget *pressed, double distance) {
    const QPointF start = pressed->mapToGlobal(QPointF(10, 10));
    const auto send = [pressed](QEvent::Type type, QPointF global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pressed->mapFromGlobal(global), global, Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(pressed, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        send(QEvent::MouseMove, start + QPointF(0, distance * i / 10.0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPointF(0, distance), Qt::NoButton);
}
