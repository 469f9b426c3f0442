#pragma once

#include "core/widgets/page.h"

#include <QVariantMap>

#include <optional>

class CircularBottomNavigation;
class CircularBottomNavigationController;
class HomePageView;
class Navigator;
class PageKeypad;

// The screen a signed-in teacher lives in: five tab pages side by side (contacts, messages, dial
// pad, recent calls, settings) over the bottom navigation. It starts on the dial pad; every page
// the page view reaches re-initialises its tab's list controller and becomes the current tab.
class Home : public Page {
    Q_OBJECT
public:
    enum Tab { TabAddress = 0, TabMessage = 1, TabKeypad = 2, TabCall = 3, TabSetting = 4 };
    static constexpr int tabCount = 5;
    static constexpr int pageAnimationMs = 300;
    static constexpr int backIntervalMs = 2000;

    // arguments: absent at an ordinary start; a notification click passes an empty map. Keys read:
    // "pushType", "roomId", "contactName", "opponentNumber".
    explicit Home(std::optional<QVariantMap> arguments = std::nullopt, QWidget *parent = nullptr);
    ~Home() override;

    // The home screen alone on the window's stack.
    static void open(std::optional<QVariantMap> arguments = std::nullopt);

    // Whether the title bar's minimise rebuilds the home screen: a home screen is both the first and
    // the top page of the navigator (the root one when none is given) and the current tab is the dial pad.
    static bool dialPadHomeIsFirstPage(const Navigator *navigator = nullptr);

    int selectedPageIndex() const { return m_selectedPageIndex; }
    HomePageView *pageView() const { return m_pageView; }
    CircularBottomNavigation *bottomNavigation() const { return m_bar; }
    CircularBottomNavigationController *selectionController() const { return m_selection; }
    PageKeypad *keypad() const { return m_keypad; }

    // The home screen's own Back (what Escape reaches once nothing lies over it): the first only
    // warns; a second within 2 s ends the program. True when let through.
    bool onBackPressed();
    // The application's life cycle; the resumed (active) state asks for the unread count.
    void applicationStateChanged(Qt::ApplicationState state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildPages();
    void buildBar();
    void startupRouting();
    void itemSelected(std::optional<int> previous, std::optional<int> current, bool tapped);
    void pageChanged(int page);
    void followKeypadFocus(int page);

    std::optional<QVariantMap> m_arguments;
    int m_selectedPageIndex = TabKeypad;
    bool m_backPressed = false;
    bool m_tapped = false;
    HomePageView *m_pageView = nullptr;
    CircularBottomNavigation *m_bar = nullptr;
    CircularBottomNavigationController *m_selection = nullptr;
    PageKeypad *m_keypad = nullptr;
};
