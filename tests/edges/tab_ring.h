#pragma once

#include <QApplication>
#include <QList>
#include <QRegion>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

// The keyboard's walk through a window: Tab (or Shift+Tab) pressed on the window, as the teacher
// presses it, from the widget that has the focus until the focus comes back to it.
namespace tabring {

// A field's editor answers for its field (named by the screen); other widgets for themselves.
inline QString nameOf(const QWidget *w) {
    if (!w)
        return QStringLiteral("(no focus)");
    if (w->objectName() == QLatin1String("customTextFieldEdit") && w->parentWidget())
        return w->parentWidget()->objectName();
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The stops from the focused widget on, that one first; the walk ends where the focus comes
// back to any stop already met (the last entry then names it) or after 40 presses.
inline QList<QWidget *> walk(QWidget *window, bool forward = true) {
    QList<QWidget *> stops{QApplication::focusWidget()};
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(window->windowHandle(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget *now = QApplication::focusWidget();
        stops << now;
        if (stops.indexOf(now) < stops.size() - 1)
            break;
    }
    return stops;
}

inline QStringList names(const QList<QWidget *> &stops) {
    QStringList out;
    for (const QWidget *w : stops)
        out << nameOf(w);
    return out;
}

// Empty when the stop can be seen: shown, not clipped away, inside the window.
inline QString unseen(const QWidget *w) {
    if (!w)
        return QStringLiteral("no widget has the focus");
    if (!w->isVisible())
        return nameOf(w) + QStringLiteral(" is hidden");
    if (w->visibleRegion().isEmpty())
        return nameOf(w) + QStringLiteral(" is covered or scrolled away");
    const QRect inWindow(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    if (!w->window()->rect().intersects(inWindow))
        return nameOf(w) + QStringLiteral(" lies outside the window");
    return {};
}

inline QRect windowRect(const QWidget *w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Reading order: a row above another comes first; within a row (the two overlap in height), the
// left one.
inline bool comesBefore(const QWidget *a, const QWidget *b) {
    const QRect ra = windowRect(a);
    const QRect rb = windowRect(b);
    if (ra.top() < rb.bottom() && rb.top() < ra.bottom())
        return ra.left() < rb.left();
    return ra.top() < rb.top();
}

} // namespace tabring
