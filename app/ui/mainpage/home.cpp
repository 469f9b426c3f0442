/*
 * Assembles the home screen from five tab pages and a bottom bar, and keeps the two in step. A tap
 * on the bar arrives in itemSelected, which slides the page view; the page view reports back
 * through pageChanged, which moves the circle, runs the tab's arrival hook and redirects the
 * focus. m_tapped and m_selectedPageIndex are the state shared between the two directions. Startup
 * routing, the double back press and the refresh of the unread count are handled beside this, with
 * the app's services reached through optional hooks that are checked before use.
 */
#include "ui/mainpage/home.h"

#include "core/clock.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/common/stateful_window.h"
#include "ui/custom/circular_bottom_navigation.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/mainpage/home_services.h"
#include "ui/mainpage/page_address.h"
#include "ui/mainpage/page_call.h"
#include "ui/mainpage/page_keypad.h"
#include "ui/mainpage/page_message.h"
#include "ui/mainpage/tab_page_shell.h"
#include "ui/message/message_detail.h"
#include "util/widgets/navigation_service.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

constexpr double barHeight = 60;
const QColor pageBackground(Qt::white);

// The bar and the page view share one index, so this order must match the addPage calls in
// buildPages: contacts, messages, keypad, calls, settings.
std::vector<CircularTabItem> tabItems() {
    return {
        {QStringLiteral("assets/images/main_tab_address.png"), QStringLiteral("연락처")},
        {QStringLiteral("assets/images/main_tab_message.png"), QStringLiteral("문자")},
        {QStringLiteral("assets/images/main_tab_keypad.png"), QStringLiteral("키패드")},
        {QStringLiteral("assets/images/main_tab_call.png"), QStringLiteral("최근통화")},
        {QStringLiteral("assets/images/main_tab_setting.png"), QStringLiteral("설정")},
    };
}

void askUnreadCount() {
    if (const auto &unread = HomeServices::instance().getUnreadCount)
        unread();
}

void setPushData(const QString &value) {
    if (const auto &set = HomeServices::instance().setPushData)
        set(value);
}

QString textOrEmpty(const QVariant &value) {
    return value.isNull() ? QString() : value.toString();
}

} // namespace

Home::Home(std::optional<QVariantMap> arguments, QWidget *parent)
    : Page(parent), m_arguments(std::move(arguments)) {
    setObjectName(QStringLiteral("home"));
    setFocusPolicy(Qt::StrongFocus);
    setBackHandler([this](const BackAnswer &) { onBackPressed(); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &Home::applicationStateChanged);
    // Must exist before buildBar, which hands it to the bar. Likewise the pages have to be built
    // before they are laid out and before followKeypadFocus uses m_keypad.
    m_selection = new CircularBottomNavigationController(m_selectedPageIndex, this);

    // The pages and the bar sit under the title bar of the window frame.
    auto *screen = new QWidget;
    screen->setObjectName(QStringLiteral("homeScreen"));
    buildPages();
    buildBar();
    // The pages reach down to the black bar and the raised circle stands over them, so no band of
    // another colour shows between a list and the bar.
    auto *pages = new QWidget;
    auto *pageColumn = new QVBoxLayout(pages);
    pageColumn->setSpacing(0);
    DesignUnits::follow(pages,
                        [pageColumn] { pageColumn->setContentsMargins(0, 0, 0, DesignUnits::h(barHeight)); });
    pageColumn->addWidget(m_pageView);
    auto *stack = new QGridLayout(screen);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Pages and bar share one grid cell, so they overlap; raise() then puts the bar on top.
    stack->addWidget(pages, 0, 0);
    stack->addWidget(m_bar, 0, 0, Qt::AlignBottom);
    m_bar->raise();
    StatefulWindow::wrap(this, screen);
    followKeypadFocus(m_selectedPageIndex);

    // After the first frame.
    QTimer::singleShot(0, this, &Home::startupRouting);
    askUnreadCount();
}

Home::~Home() = default;

// Without a navigator nothing happens, and no Home is created that would be left without an owner.
void Home::open(std::optional<QVariantMap> arguments) {
    if (Navigator *navigator = NavigationService::instance().navigatorKey())
        navigator->replaceAll(new Home(std::move(arguments)));
}

void Home::buildPages() {
    m_pageView = new HomePageView(TabKeypad, this);
    // Kept in a member, unlike the other pages, because the focus handling needs to reach it
    // later.
    m_keypad = new PageKeypad;
    m_pageView->addPage(new PageAddress);
    m_pageView->addPage(new PageMessage);
    m_pageView->addPage(m_keypad);
    m_pageView->addPage(new PageCall);
    // The settings page comes from a hook; without one, an empty shell with the same title fills
    // the fifth place, so the indices still match the bar.
    const auto &settingPage = HomeServices::instance().makeSettingPage;
    m_pageView->addPage(settingPage
                            ? settingPage()
                            : new TabPageShell(QStringLiteral("pageSetting"), QStringLiteral("설정")));
    // Connected only after the pages are in, so nothing emitted while they are being added reaches
    // pageChanged.
    connect(m_pageView, &HomePageView::pageChanged, this, &Home::pageChanged);
}

void Home::buildBar() {
    CircularBottomNavigationOptions options;
    options.barHeight = barHeight;
    options.circleStrokeColor = pageBackground;
    m_bar = new CircularBottomNavigation(
        tabItems(), options,
        [this](std::optional<int> previous, std::optional<int> current, bool tapped) {
            itemSelected(previous, current, tapped);
        },
        m_selection, &CircularBottomNewIconController::iconController(), this);
}

// Runs from the event loop, when the constructor has finished. No arguments leave the start tab
// alone. The push type "board" opens a web page and also stays on that tab. Anything else switches
// to the messages, and a conversation opens on top only if there is a roomId. The push data is
// cleared in the board and conversation cases.
void Home::startupRouting() {
    if (!m_arguments)
        return;
    const QVariantMap &arguments = *m_arguments;
    if (arguments.value(QStringLiteral("pushType")).toString() == QLatin1String("board")) {
        if (const auto &open = HomeServices::instance().openWebPage)
            open(QStringLiteral("sendToTeacher"));
        setPushData(QString());
        return;
    }
    m_pageView->jumpToPage(TabMessage);
    m_selection->set(TabMessage);
    const QVariant roomId = arguments.value(QStringLiteral("roomId"));
    if (roomId.isNull())
        return;
    MessageDetail::open(
        {{QStringLiteral("roomId"), textOrEmpty(roomId)},
         {QStringLiteral("contactName"), arguments.value(QStringLiteral("contactName"))},
         {QStringLiteral("opponentNumber"), textOrEmpty(arguments.value(QStringLiteral("opponentNumber")))}});
    setPushData(QString());
}

// Moves the pages for a tap or for a jump of more than one tab. An untapped change from 2 to 3 is
// ignored here, since that is what the circle does when it follows a swipe, while an untapped
// change from 0 to 3 slides the pages.
void Home::itemSelected(std::optional<int> previous, std::optional<int> current, bool tapped) {
    m_tapped = tapped;
    if (!current)
        return;
    const bool farJump = previous && std::abs(*current - *previous) > 1;
    if (tapped || farJump) {
        m_selectedPageIndex = *current;
        m_pageView->animateToPage(*current, pageAnimationMs, QEasingCurve::InOutCubic);
    }
}

// m_tapped is cleared once the target is reached. After a tap that leads from 0 to 3, reports of
// pages 1 and 2 leave the circle on 3; the report of 3 ends that phase, and later swipes move the
// circle again.
void Home::pageChanged(int page) {
    if (page == m_selectedPageIndex)
        m_tapped = false;
    // While a tapped change slides, the circle stays on its target.
    if (!m_tapped)
        m_selection->set(page);
    // The range check protects the array access: a negative page cast to size_t would become a
    // huge index. setCurrentTab below receives the page unchecked.
    if (page >= 0 && page < tabCount)
        if (const auto &arrive = HomeServices::instance().tabArrival[size_t(page)])
            arrive();
    if (const auto &setTab = HomeServices::instance().setCurrentTab)
        setTab(page);
    followKeypadFocus(page);
}

void Home::followKeypadFocus(int page) {
    // While the dial pad is the current tab, the focus that comes to the home screen (a click on
    // the bar or on its own tab, the focus given back after a dialog or a page) is the dial pad's.
    setFocusProxy(page == TabKeypad ? m_keypad : nullptr);
    // The proxy only redirects focus meant for the home screen. Focus that sits elsewhere, such as
    // on another tab's field, has to be moved explicitly.
    if (page == TabKeypad)
        m_keypad->setFocus(Qt::OtherFocusReason);
}

// The first press shows the warning, arms m_backPressed and returns false. A second press before
// the timer fires asks the quit hook and returns true, even if no such hook is set. After
// backIntervalMs the flag drops and the next press only warns again.
bool Home::onBackPressed() {
    if (m_backPressed) {
        if (const auto &quit = HomeServices::instance().quitApplication)
            quit();
        return true;
    }
    CommonPopupOptions options;
    options.buttonNum = 1;
    options.isPositive = true;
    CommonPopup *warning = commonPopup(QStringLiteral("한번 더 뒤로가기를 누르시면 종료 됩니다."), options);
    BackScope::markWarning(warning);
    showPopup(warning);
    m_backPressed = true;
    // The home screen can be replaced while the timer is running, so the callback checks a guarded
    // pointer before it touches the flag.
    const QPointer<Home> self(this);
    Clock::current().startTimer(backIntervalMs, false, this, [self] {
        if (self)
            self->m_backPressed = false;
    });
    return false;
}

// Messages may have come in while the app was in the background, so the count is asked for at each
// activation in addition to the request in the constructor.
void Home::applicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive)
        askUnreadCount();
}

// True only if the home screen is the sole page on the stack and the dial pad is its current tab.
// A null argument means the app's own navigator; if that is missing too, or the currentTab hook is
// not set, the answer is false.
bool Home::dialPadHomeIsFirstPage(const Navigator *navigator) {
    if (!navigator)
        navigator = NavigationService::instance().navigatorKey();
    // A call screen above the home screen must survive minimising.
    if (!navigator || navigator->depth() != 1 || !qobject_cast<Home *>(navigator->pageAt(0)))
        return false;
    const auto &currentTab = HomeServices::instance().currentTab;
    return currentTab && currentTab() == TabKeypad;
}

// Uses the same colour as the stroke round the bar's circle, so the two stay matched when the
// constant changes.
void Home::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), pageBackground);
}
