#pragma once

#include "core/widgets/navigator.h"
#include "core/widgets/navigator_observer.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

// A screen that wants to hear when its page is covered or uncovered.
class RouteAware {
public:
    virtual ~RouteAware() = default;
    virtual void didPush() {}
    virtual void didPopNext() {}
    virtual void didPushNext() {}
    virtual void didPop() {}
};

// Keeps, per page, the screens subscribed to that page's route events.
class RouteObserver : public NavigatorObserver {
public:
    void subscribe(RouteAware *aware, QWidget *page);
    void unsubscribe(RouteAware *aware);

    void didPush(QWidget *page, QWidget *previousPage) override;
    void didPop(QWidget *page, QWidget *previousPage) override;

private:
    QHash<QWidget *, QSet<RouteAware *>> m_subscribers;
};

// The process-wide navigation service: the root navigator and its route observer.
class NavigationService {
public:
    static NavigationService &instance();

    Navigator *navigatorKey() const;
    // The navigator that context lies in, else the root one.
    Navigator *navigatorOf(QWidget *context) const;
    void setNavigator(Navigator *navigator);
    RouteObserver &routeObserver() { return m_routeObserver; }

private:
    NavigationService() = default;
    QPointer<Navigator> m_navigator;
    RouteObserver m_routeObserver;
};

// The body of a screen's open(): makes a Page from args and pushes it onto the root navigator, or
// makes nothing without one. Returns the page, or nullptr.
template <typename Page, typename... Args> Page *pushPageForResult(ResultCallback onResult, Args &&...args) {
    Navigator *navigator = NavigationService::instance().navigatorKey();
    if (!navigator)
        return nullptr;
    auto *page = new Page(std::forward<Args>(args)...);
    navigator->push(page, std::move(onResult));
    return page;
}

template <typename Page, typename... Args> Page *pushPage(Args &&...args) {
    return pushPageForResult<Page>(ResultCallback(), std::forward<Args>(args)...);
}
