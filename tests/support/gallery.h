#pragma once

// Saves a widget's picture to build/gallery/<name>.png so screens can be looked at without a
// display. Header-only: suites that link Qt Widgets include it.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

#include "core/scroll_bar_style.h"
#include "test_paths.h"

namespace gallery {

inline QString directory() {
    return marvik::test::binaryDir() + QStringLiteral("/gallery");
}

// Lets pending layouts, paints and short transitions (up to settleMs) finish first.
inline bool save(QWidget *widget, const QString &name, int settleMs = 400) {
    // The screens as the program draws them.
    ScrollBarStyle::install();
    if (!widget->isVisible())
        widget->show();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < settleMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QDir().mkpath(directory());
    return widget->grab().save(directory() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace gallery
