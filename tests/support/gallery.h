#pragma once

// Saves a widget's picture to build/gallery/<name>.png so screens can be looked at without a
// display. Header-only: suites that link Qt Widgets include it. The suites start with the
// program's look (tests/support/look), so a picture shows what the program draws.

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QWidget>

#include "test_paths.h"

namespace gallery {

// The program's window, title bar included.
inline constexpr QSize windowSize(324, 720);

inline QString directory() {
    return marvik::test::binaryDir() + QStringLiteral("/gallery");
}

// Why a picture cannot show a screen, or an empty text: it is one colour all over, so nothing
// drew (a screen that lost its content, a widget that never painted).
inline QString whatIsWrong(const QImage &picture) {
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != first)
                return {};
    return QStringLiteral("the picture is blank");
}

// A piece at its own size (a title bar, a strip of a screen). Lets pending layouts, paints and
// short transitions (up to settleMs) finish first. False, with the reason, when the picture
// could not be written or cannot show what the piece draws.
inline bool savePart(QWidget *widget, const QString &name, int settleMs = 400) {
    if (!widget->isVisible())
        widget->show();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < settleMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QDir().mkpath(directory());
    const QImage picture = widget->grab().toImage();
    if (picture.isNull()) {
        qWarning("gallery %s: nothing to grab", qPrintable(name));
        return false;
    }
    if (const QString wrong = whatIsWrong(picture); !wrong.isEmpty()) {
        qWarning("gallery %s: %s", qPrintable(name), qPrintable(wrong));
        return false;
    }
    return picture.save(directory() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A screen as the program shows it: its window at the program's window size.
inline bool save(QWidget *widget, const QString &name, int settleMs = 400) {
    if (QWidget *window = widget->window(); window->size() != windowSize)
        window->resize(windowSize);
    return savePart(widget, name, settleMs);
}

// A screen taller than the window: its top as name, then area scrolled to its end as name_end.
inline bool saveScrolled(QWidget *widget, const QString &name, QAbstractScrollArea *area) {
    if (!save(widget, name))
        return false;
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    const bool saved = save(widget, name + QStringLiteral("_end"));
    area->verticalScrollBar()->setValue(0);
    return saved;
}

} // namespace gallery
