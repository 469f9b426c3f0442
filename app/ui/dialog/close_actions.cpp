/*
 * Closes pages and dialogs through the shared navigator, doing nothing when there is none;
 * refuseBack instead answers a Back request with no.
 */
#include "ui/dialog/close_actions.h"

#include "util/widgets/navigation_service.h"

#include "core/widgets/navigator.h"

#include <QTimer>

void closeDialog() {
    if (Navigator *navigator = NavigationService::instance().navigatorKey())
        navigator->pop();
}

void closePage() {
    // The QPointer and the timer's context object both cover the delay: if the navigator dies
    // before the timer fires, the lambda is not run.
    QPointer<Navigator> navigator = NavigationService::instance().navigatorKey();
    if (!navigator)
        return;
    QTimer::singleShot(0, navigator, [navigator] { navigator->pop(); });
}

void closePageIfTop(const QWidget *page) {
    Navigator *navigator = NavigationService::instance().navigatorKey();
    if (navigator && page && navigator->topPage() == page)
        navigator->pop();
}

void refuseBack(const BackAnswer &answer) {
    answer(false);
}
