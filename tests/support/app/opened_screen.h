#pragma once

#include "core/widgets/navigator.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <optional>

// What the screen on top of the navigator was opened with, when it is a Screen (whose controller
// keeps its arguments); nothing when another page is on top. Then every page and dialog above page
// closes and is gone, as after an event-loop turn, so that the next tap lands on page again.
template <class Screen> std::optional<QVariantMap> leaveOpened(Navigator &navigator, const QWidget *page) {
    std::optional<QVariantMap> arguments;
    if (auto *screen = qobject_cast<Screen *>(navigator.topPage()))
        arguments = screen->controller()->arguments();
    while (navigator.topDialog() || (navigator.topPage() != page && navigator.depth() > 1))
        navigator.pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return arguments;
}
