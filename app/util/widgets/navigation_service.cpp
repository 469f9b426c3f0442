/*
 * Passes a navigator's page changes on to the screens subscribed to the pages concerned.
 * setNavigator() attaches the route observer to the root navigator, whose pushes and pops then
 * reach the subscribers by page.
 */
#include "util/widgets/navigation_service.h"

#include "core/widgets/navigator.h"

void RouteObserver::subscribe(RouteAware *aware, QWidget *page) {
    m_subscribers[page].insert(aware);
}

void RouteObserver::unsubscribe(RouteAware *aware) {
    // One subscriber may be listed under several pages, so all are searched, and sets left empty
    // are dropped.
    for (auto it = m_subscribers.begin(); it != m_subscribers.end();) {
        it->remove(aware);
        it = it->isEmpty() ? m_subscribers.erase(it) : std::next(it);
    }
}

void RouteObserver::didPush(QWidget *page, QWidget *previousPage) {
    // value() returns a copy, so a subscriber may unsubscribe during the loop.
    for (auto *aware : m_subscribers.value(previousPage))
        aware->didPushNext();
    for (auto *aware : m_subscribers.value(page))
        aware->didPush();
}

void RouteObserver::didPop(QWidget *page, QWidget *previousPage) {
    // take() also removes the popped page's entry, so no key to it remains.
    const auto leaving = m_subscribers.take(page);
    for (auto *aware : leaving)
        aware->didPop();
    for (auto *aware : m_subscribers.value(previousPage))
        aware->didPopNext();
}

NavigationService &NavigationService::instance() {
    static NavigationService service;
    return service;
}

Navigator *NavigationService::navigatorKey() const {
    return m_navigator;
}

Navigator *NavigationService::navigatorOf(QWidget *context) const {
    if (Navigator *navigator = Navigator::of(context))
        return navigator;
    return m_navigator;
}

void NavigationService::setNavigator(Navigator *navigator) {
    if (m_navigator)
        m_navigator->removeObserver(&m_routeObserver);
    m_navigator = navigator;
    if (navigator) {
        navigator->setAsRoot();
        navigator->addObserver(&m_routeObserver);
    }
}
