/*
 * Drives the home screen with mouse and key events on a real navigator and compares the outcome
 * with what a recording double took down: tab arrivals, current tabs, unread requests, web pages,
 * push data and quits. init puts the double in place before the navigator exists, and a test then
 * calls start(), which pushes the screen and lets its first frame run. Tab taps and swipes begin
 * animations, so settle() has to come before positions and records are compared. The last two
 * tests do without the screen: one places a header bar in a plain window, the other samples the
 * easing curve of the circle.
 */
#include "home_double.h"
#include "manual_clock.h"
#include "navigator_fixture.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/custom/circular_bottom_navigation.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/home_appbar.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/mainpage/keypad_controller.h"
#include "ui/mainpage/page_keypad.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_detail_controller.h"
#include "util/widgets/navigation_service.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

// The home screen on a real navigator in a 324 x 631 window (720 less the title bar).
class TstHome : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ScopedHomeDouble> d;
    std::unique_ptr<NavigatorFixture> screens;
    Navigator *navigator = nullptr;
    // A guarded pointer, because the navigator can delete the page: titleBarPredicate replaces it
    // and waits for this to turn null.
    QPointer<Home> home;
    int unreadAtStart = 0;

    HomeDouble &rec() { return d->recorded; }

    // No arguments and an empty map are different starts: without arguments the dial pad opens,
    // while an empty map already leads to the messages tab.
    void start(std::optional<QVariantMap> arguments = std::nullopt) {
        home = new Home(std::move(arguments));
        // Read between construction and push, so it counts what the constructor alone has asked
        // for.
        unreadAtStart = rec().unreadRequests;
        navigator->push(home);
        navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(navigator));
        QCoreApplication::processEvents(); // the first frame: start-up routing
    }
    void tapTab(int tab) {
        CircularBottomNavigation *bar = home->bottomNavigation();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }
    // The pages and the circle run separate animations, and either may end last, so both have to
    // be still.
    void settle() {
        QTRY_VERIFY(!home->pageView()->isAnimating() && !home->bottomNavigation()->isAnimating());
    }

private Q_SLOTS:
    void init() {
        // Controllers registered by an earlier test would otherwise be found by the new screen.
        Get::reset();
        d = std::make_unique<ScopedHomeDouble>();
        // This controller is reached through a static accessor and not through the fixture, so the
        // dot is put out by hand before each test.
        CircularBottomNewIconController::iconController().set(false);
        screens = std::make_unique<NavigatorFixture>(QSize(324, 631), QString());
        // A plain pointer into the fixture, valid until cleanup resets screens.
        navigator = screens->navigator.get();
    }
    void cleanup() {
        // The screens are taken down while the double is still there to receive their calls; the
        // other order would leave them without it.
        screens.reset();
        d.reset();
    }

    void freshHomeShowsDialPad() {
        start();
        CircularBottomNavigation *bar = home->bottomNavigation();
        QCOMPARE(home->selectionController()->value(), std::optional<int>(2));
        QCOMPARE(bar->selectedPos(), 2.0);
        // The state runs from 0 to 1 for each tab; at rest exactly one tab is at 1.
        for (int i = 0; i < Home::tabCount; ++i)
            QCOMPARE(bar->itemSelectedState(i), i == 2 ? 1.0 : 0.0);
        QCOMPARE(home->pageView()->currentPage(), 2);
        QVERIFY(home->keypad()->isVisible());
        QVERIFY(!home->pageView()->pageAt(1)->isVisible());
        QCOMPARE(unreadAtStart, 1);
        // The tab shown at the start is not reported as an arrival, so later tests can compare the
        // list with the pages they move to.
        QVERIFY(rec().arrivals.isEmpty());
        QVERIFY(Get::existing<KeypadController>());
        // The bar stands out above its 60 units by half the circle and the stroke.
        QCOMPARE(bar->height(), 60 + 26 + 3);
    }

    // The pages run down to the black bar, so no band of the screen's own colour shows between a
    // list and the bar; beside the raised circle a tap still reaches the page.
    void pagesReachTheBlackBar() {
        start();
        CircularBottomNavigation *bar = home->bottomNavigation();
        const QWidget *pages = home->pageView();
        // The bar's widget is taller than the black bar, as the circle rises above it. The black
        // part is therefore measured 60 units up from the widget's bottom edge, and not from its
        // top.
        const int barTop = bar->mapTo(home, QPoint(0, bar->height() - DesignUnits::h(60))).y();
        QCOMPARE(pages->mapTo(home, QPoint(0, pages->height())).y(), barTop);
        // Near the left edge and 5 pixels below the widget's top, which is inside the bar's
        // rectangle but above its black part and away from the circle.
        const QPoint besideCircle = bar->mapTo(home, QPoint(10, 5));
        QWidget *hit = home->childAt(besideCircle);
        QVERIFY(hit);
        QVERIFY(hit != bar && !bar->isAncestorOf(hit));
        QVERIFY(pages->isAncestorOf(hit));
        // The circle itself (over the dial pad, the middle tab) is the bar's.
        QCOMPARE(home->childAt(bar->mapTo(home, QPoint(bar->tabRect(2).center().x(), 5))), bar);
    }

    // The taps start from tab 2, where start() leaves the screen. The pages slide through what
    // lies between: to 4 by way of 3, to 0 by way of 1. Each page passed is reported, not just the
    // last one.
    void tabTaps_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QList<int>>("arrivals");
        QTest::addColumn<QList<int>>("tabs");
        QTest::newRow("to settings through recent calls") << 4 << QList<int>{3} << QList<int>{3, 4};
        QTest::newRow("to contacts through messages") << 0 << QList<int>{1, 0} << QList<int>{1, 0};
        QTest::newRow("to recent calls") << 3 << QList<int>{3} << QList<int>{3};
        QTest::newRow("to messages") << 1 << QList<int>{1} << QList<int>{1};
    }
    void tabTaps() {
        QFETCH(int, tab);
        QFETCH(QList<int>, arrivals);
        QFETCH(QList<int>, tabs);
        start();
        // Collects every change of the selection, so a circle that stepped through the tabs in
        // between would leave more than one entry.
        QList<std::optional<int>> circle;
        connect(home->selectionController(), &CircularBottomNavigationController::changed, this,
                [&] { circle << home->selectionController()->value(); });
        tapTab(tab);
        // The slide must have begun within the click itself; after settle() there would be nothing
        // left to see.
        QVERIFY(home->pageView()->isAnimating());
        settle();
        QCOMPARE(rec().arrivals, arrivals);
        QCOMPARE(rec().currentTabs, tabs);
        QCOMPARE(rec().currentTab, tab);
        // The circle went straight to the tapped tab and stayed there while the pages slid.
        QCOMPARE(circle, (QList<std::optional<int>>{tab}));
        QCOMPARE(home->bottomNavigation()->selectedPos(), double(tab));
        QCOMPARE(home->bottomNavigation()->itemSelectedState(tab), 1.0);
        QCOMPARE(home->bottomNavigation()->itemSelectedState(2), 0.0);
        QCOMPARE(home->pageView()->position(), double(tab));
    }

    void tappingSelectedTabDoesNothing() {
        start();
        tapTab(2);
        QVERIFY(!home->pageView()->isAnimating());
        QVERIFY(!home->bottomNavigation()->isAnimating());
        QVERIFY(rec().currentTabs.isEmpty());
        tapTab(4);
        settle();
        // The move to tab 4 filled both lists, so they are emptied before the second tap on that
        // tab.
        rec().arrivals.clear();
        rec().currentTabs.clear();
        tapTab(4);
        QVERIFY(!home->pageView()->isAnimating());
        QVERIFY(rec().currentTabs.isEmpty());
    }

    void swipeMovesCircleWithoutSecondAnimation() {
        start();
        QWidget *view = home->pageView();
        // Drag on the blank part of the dial pad's upper area, right to left by 40% of a page.
        const QPoint from(view->width() - 20, 200);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        // At a width of 324 the drag is 324 * 2 / 5 = 129 pixels in whole numbers, from x = 304 to
        // x = 175, and that is enough to turn the page.
        QTest::mouseMove(view, from - QPoint(view->width() * 2 / 5, 0));
        QTest::mouseRelease(view, Qt::LeftButton, {}, from - QPoint(view->width() * 2 / 5, 0));
        settle();
        QCOMPARE(home->pageView()->position(), 3.0);
        // A single arrival: the circle follows the page, and its move must not send the pages
        // sliding a second time.
        QCOMPARE(rec().arrivals, QList<int>{3});
        QCOMPARE(rec().currentTabs, QList<int>{3});
        QCOMPARE(home->selectionController()->value(), std::optional<int>(3));
        QCOMPARE(home->bottomNavigation()->selectedPos(), 3.0);
    }

    void unreadDotFollowsCount() {
        start();
        CircularBottomNavigation *bar = home->bottomNavigation();
        QVERIFY(!bar->showsNewDot());
        // Kept as the picture to compare with, both for finding where the dot is drawn and for
        // showing that it leaves no trace when switched off.
        const QImage without = bar->grab().toImage();
        CircularBottomNewIconController::iconController().set(true);
        QVERIFY(bar->showsNewDot());
        const QImage with = bar->grab().toImage();
        // The dot is drawn over the messages tab only.
        for (int tab = 0; tab < Home::tabCount; ++tab) {
            // The tab's rectangle is stretched up to the top of the bar, so that a dot reaching
            // above the tab is still counted as that tab's.
            const QRect r =
                bar->tabRect(tab).united(QRect(bar->tabRect(tab).left(), 0, bar->tabRect(tab).width(), 1));
            QCOMPARE(with.copy(r) != without.copy(r), tab == 1);
        }
        CircularBottomNewIconController::iconController().set(false);
        QVERIFY(!bar->showsNewDot());
        QCOMPARE(bar->grab().toImage(), without);
    }

    void unreadCountAtStartAndOnResume() {
        start();
        QCOMPARE(unreadAtStart, 1);
        const int before = rec().unreadRequests;
        // Losing the focus must not ask for the count; coming back asks exactly once.
        home->applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(rec().unreadRequests, before);
        home->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(rec().unreadRequests, before + 1);
    }

    void backTwiceWithinTwoSecondsQuits() {
        // Time stands still until it is advanced, so the two-second limit can be tried to the
        // millisecond without waiting. This test takes 1999 ms, the last moment that still quits,
        // and the next takes 2000, the first that warns again.
        ManualClockScope clock;
        start();
        // The result says whether the screen lets go: false while it warns, true once it quits.
        QVERIFY(!home->onBackPressed());
        QCOMPARE(navigator->dialogCount(), 1);
        QCOMPARE(rec().quits, 0);
        clock.clock.advance(1999);
        QVERIFY(home->onBackPressed());
        QCOMPARE(rec().quits, 1);
    }

    void backAfterTwoSecondsWarnsAgain() {
        ManualClockScope clock;
        start();
        QTest::keyClick(home->keypad(), Qt::Key_Escape); // reaches the home screen through the dial pad
        QCOMPARE(navigator->dialogCount(), 1);
        clock.clock.advance(2000);
        QVERIFY(!home->onBackPressed());
        QCOMPARE(rec().quits, 0);
        // The first warning is still open, so the second makes two.
        QCOMPARE(navigator->dialogCount(), 2);
    }

    // Back goes first to what lies over the tabs: the open menu closes (with the focus on it, or
    // with Back reaching the home screen itself), a popup closes; no quit prompt comes up under it.
    void backClosesTheLayerOnTopFirst_data() {
        // With atHome false, Escape goes to whatever has the focus; with it true, to the home
        // screen itself, which then has to find out that something lies on top.
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("atHome");
        QTest::newRow("menu, Escape where the focus is") << true << false;
        QTest::newRow("menu, Escape at the home screen") << true << true;
        QTest::newRow("popup, Escape at the home screen") << false << true;
    }
    void backClosesTheLayerOnTopFirst() {
        QFETCH(bool, menu);
        QFETCH(bool, atHome);
        ManualClockScope clock;
        start();
        // The contacts tab is used because its header has the "more" menu.
        tapTab(Home::TabAddress);
        settle();
        QWidget *tab = home->pageView()->pageAt(Home::TabAddress);
        auto *header = tab->findChild<HomeAppbar *>();
        QVERIFY(header);
        if (menu) {
            QTest::mouseClick(header->findChild<QWidget *>(QStringLiteral("homeAppbarMore")), Qt::LeftButton);
            QVERIFY(header->popupMenuController()->isShowing());
        } else {
            showPopup(commonPopup(QStringLiteral("안내")));
            QCOMPARE(navigator->dialogCount(), 1);
        }
        QWidget *target = atHome ? home.data() : navigator->window()->focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!header->popupMenuController()->isShowing());
        // The popup may need a moment to go, so the count is polled. In the menu rows it is 0 from
        // the beginning.
        QTRY_COMPARE(navigator->dialogCount(), 0);
        QCOMPARE(rec().quits, 0);
        // The next Back is the home screen's own again: the warning.
        QTest::keyClick(home, Qt::Key_Escape);
        QCOMPARE(navigator->dialogCount(), 1);
        // The clock has not moved since the first Escape. Had that one counted as a warning, this
        // one would have fallen within the two seconds and quit.
        QCOMPARE(rec().quits, 0);
    }

    void startArguments() {
        start(QVariantMap{});
        QCOMPARE(home->pageView()->currentPage(), 1);
        QCOMPARE(home->selectionController()->value(), std::optional<int>(1));
        // Unlike a plain start, the move to the messages tab is reported as an arrival.
        QCOMPARE(rec().arrivals, QList<int>{1});
        QCOMPARE(rec().currentTab, 1);
        QCOMPARE(navigator->depth(), 1);
        QVERIFY(rec().pushData.isEmpty());
    }

    void startArgumentsOpenConversation() {
        start(QVariantMap{{QStringLiteral("pushType"), QStringLiteral("message")},
                          {QStringLiteral("roomId"), QStringLiteral("R7")},
                          {QStringLiteral("contactName"), QStringLiteral("김하늘")},
                          {QStringLiteral("opponentNumber"), QVariant::fromValue(nullptr)}});
        QCOMPARE(home->pageView()->currentPage(), 1);
        QCOMPARE(navigator->depth(), 2);
        auto *conversation = qobject_cast<MessageDetail *>(navigator->topPage());
        QVERIFY(conversation);
        // pushType has done its work and is not passed on, and the null number reaches the
        // conversation as an empty string, not as a missing key.
        QCOMPARE(conversation->controller()->arguments(),
                 (QVariantMap{{QStringLiteral("roomId"), QStringLiteral("R7")},
                              {QStringLiteral("contactName"), QStringLiteral("김하늘")},
                              {QStringLiteral("opponentNumber"), QStringLiteral("")}}));
        // The stored push data is overwritten once with an empty string, so the same message would
        // not be opened from it a second time.
        QCOMPARE(rec().pushData, QStringList{QStringLiteral("")});
    }

    void startArgumentsBoard() {
        start(QVariantMap{{QStringLiteral("pushType"), QStringLiteral("board")},
                          {QStringLiteral("roomId"), QStringLiteral("R7")}});
        QCOMPARE(rec().webPages, QStringList{QStringLiteral("sendToTeacher")});
        QCOMPARE(rec().pushData, QStringList{QStringLiteral("")});
        // A board push leaves the dial pad in place and pushes no page on the navigator: it goes
        // to a web page, unlike a message push, which changes the tab and adds a page.
        QCOMPARE(home->pageView()->currentPage(), 2);
        QCOMPARE(navigator->depth(), 1);
    }

    void titleBarPredicate() {
        QVERIFY(!Home::dialPadHomeIsFirstPage());
        // A plain widget takes the first place, so the home screen that start() pushes comes
        // second.
        navigator->push(new QWidget);
        start();
        QVERIFY(!Home::dialPadHomeIsFirstPage()); // a home screen above another first page
        navigator->replaceAll(new QWidget);
        // The replaced page may be deleted a little later, so the guarded pointer is polled until
        // it is null before a new screen is put in it.
        QTRY_VERIFY(!home);
        navigator->replaceAll(home = new Home);
        QVERIFY(Home::dialPadHomeIsFirstPage());
        // Being the first page is not enough: the answer also depends on the tab, and it has to
        // come back when the dial pad does.
        tapTab(4);
        settle();
        QVERIFY(!Home::dialPadHomeIsFirstPage());
        tapTab(2);
        settle();
        QVERIFY(Home::dialPadHomeIsFirstPage());
    }

    // The titles are plain literals; Qt Test turns them into QString when they are streamed in,
    // which matches the column's type.
    void tabHeaders_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("title");
        QTest::newRow("contacts") << 0 << "연락처";
        QTest::newRow("messages") << 1 << "문자";
        QTest::newRow("dial pad") << 2 << "키패드";
        QTest::newRow("recent calls") << 3 << "최근통화";
        QTest::newRow("settings") << 4 << "설정";
    }
    void tabHeaders() {
        QFETCH(int, tab);
        QFETCH(QString, title);
        start();
        // The page is taken directly, without switching to its tab, so each tab's header has to
        // exist right after the start.
        QWidget *page = home->pageView()->pageAt(tab);
        auto *header = page->findChild<HomeAppbar *>();
        QVERIFY(header);
        QCOMPARE(header->findChild<CustomText *>(QStringLiteral("homeAppbarTitle"))->text(), title);
    }

    void appbarButtons_data() {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none: title alone") << QStringList{} << QStringList{QStringLiteral("homeAppbarTitle")};
        // Given in another order than expected, to show that the bar's layout decides and not the
        // order of the options.
        QTest::newRow("fixed order") << QStringList{QStringLiteral("record"), QStringLiteral("search"),
                                                    QStringLiteral("plus"), QStringLiteral("filter")}
                                     << QStringList{QStringLiteral("homeAppbarTitle"),
                                                    QStringLiteral("homeAppbarFilter"),
                                                    QStringLiteral("homeAppbarPlus"),
                                                    QStringLiteral("homeAppbarSearch"),
                                                    QStringLiteral("homeAppbarRecord")};
        QTest::newRow("with menu") << QStringList{QStringLiteral("search"), QStringLiteral("menu")}
                                   << QStringList{QStringLiteral("homeAppbarTitle"),
                                                  QStringLiteral("homeAppbarSearch"),
                                                  QStringLiteral("homeAppbarMore")};
    }
    void appbarButtons() {
        QFETCH(QStringList, given);
        QFETCH(QStringList, expected);
        QStringList pressed;
        HomeAppbarOptions o;
        // Makes a callback that notes its own name. The name is copied into it, while pressed is
        // shared, so the last entry tells which button was hit.
        const auto cb = [&pressed](const QString &name) { return [&pressed, name] { pressed << name; }; };
        if (given.contains(QStringLiteral("filter")))
            o.filterClick = cb(QStringLiteral("filter"));
        if (given.contains(QStringLiteral("plus")))
            o.plusClick = cb(QStringLiteral("plus"));
        if (given.contains(QStringLiteral("search")))
            o.searchClick = cb(QStringLiteral("search"));
        if (given.contains(QStringLiteral("record")))
            o.recordClick = cb(QStringLiteral("record"));
        // Created for every row but handed to the bar just in the menu case. In the others it has
        // no owner, which is why it is deleted further down.
        auto *menu = new QLabel(QStringLiteral("연락처 삭제"));
        if (given.contains(QStringLiteral("menu")))
            o.moreMenu = menu;
        QWidget window;
        window.resize(324, 300);
        auto *bar = new HomeAppbar(QStringLiteral("연락처"), 0, o, &window);
        bar->setGeometry(0, 0, 324, 70);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(bar->height(), 70);
        // Direct children alone, so the inner parts of a button do not count as entries. Hidden
        // ones are dropped, and sorting by x gives the order from left to right.
        QList<QWidget *> shown = bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        shown.removeIf([](QWidget *w) { return !w->isVisible(); });
        std::sort(shown.begin(), shown.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        QStringList names;
        for (QWidget *w : shown)
            names << w->objectName();
        QCOMPARE(names, expected);
        for (const QString &g : given) {
            if (g == QStringLiteral("menu"))
                continue;
            // The object name is built from the option: "search" becomes "homeAppbar" + "S" +
            // "earch". The menu is skipped above, since its icon carries another name and has no
            // callback.
            QWidget *button =
                bar->findChild<QWidget *>(QStringLiteral("homeAppbar") + QString(g[0].toUpper()) + g.mid(1));
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(pressed.last(), g);
        }
        if (!given.contains(QStringLiteral("menu"))) {
            delete menu;
            return;
        }
        QVERIFY(!menu->isVisible());
        QWidget *more = bar->findChild<QWidget *>(QStringLiteral("homeAppbarMore"));
        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(bar->popupMenuController()->isShowing());
        QVERIFY(menu->isVisible());
        // Next to the icon: just under it, reaching toward its horizontal position.
        const QRect anchor(more->mapTo(&window, QPoint(0, 0)), more->size());
        const QRect placed(menu->mapTo(&window, QPoint(0, 0)), menu->size());
        // The menu's top may lie anywhere from the middle of the icon to 20 pixels below it, and
        // its left edge must not start to the right of the icon's centre.
        QVERIFY(placed.top() >= anchor.center().y() && placed.top() <= anchor.bottom() + 20);
        QVERIFY(placed.left() <= anchor.center().x());
        bar->popupMenuController()->hideMenu();
        QVERIFY(!bar->popupMenuController()->isShowing());
    }

    void selectionCurveOvershoots() {
        const QEasingCurve curve = CircularBottomNavigation::selectionCurve();
        // Both ends are exact, so the circle starts and stops right on a tab; in between it runs
        // past the target and comes back, which shows as a peak above 1 among the 101 samples.
        QCOMPARE(curve.valueForProgress(0), 0.0);
        QCOMPARE(curve.valueForProgress(1), 1.0);
        double peak = 0;
        for (int i = 0; i <= 100; ++i)
            peak = std::max(peak, curve.valueForProgress(i / 100.0));
        QVERIFY(peak > 1.0);
    }
};

QTEST_MAIN(TstHome)
#include "tst_home.moc"
