// Escape on the home screen, sent to the window: the notice first, a second Escape within 2 s
// quits even as it closes the notice; a menu or dialog over the tabs closes first.
#include "home_double.h"
#include "manual_clock.h"
#include "navigator_fixture.h"

#include "core/get.h"
#include "ui/custom/circular_bottom_navigation.h"
#include "ui/custom/home_appbar.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/dialog/common_popup.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"

#include <QTest>

namespace {
const QString notice = QStringLiteral("한번 더 뒤로가기를 누르시면 종료 됩니다.");
}

class TstBackfocusHome : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ManualClockScope> clock;
    std::unique_ptr<ScopedHomeDouble> d;
    std::unique_ptr<NavigatorFixture> screens;
    Navigator *navigator = nullptr;
    QPointer<Home> home;

    void escape() {
        QTest::keyClick(navigator->windowHandle(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    int quits() const { return d->recorded.quits; }

private Q_SLOTS:
    void init() {
        Get::reset();
        // Long past its start, so no tap counts as coming right after another.
        clock = std::make_unique<ManualClockScope>(100000);
        d = std::make_unique<ScopedHomeDouble>();
        screens = std::make_unique<NavigatorFixture>(QSize(324, 631), QString());
        navigator = screens->navigator.get();
        home = new Home;
        navigator->push(home);
        navigator->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(navigator));
        QCoreApplication::processEvents();
    }
    void cleanup() {
        screens.reset();
        d.reset();
        clock.reset();
    }

    // The second press closes the notice and is the second Back all the same; the pause is on the
    // program's clock.
    void secondEscape_data() {
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<int>("quitsAfter");
        QTest::addColumn<int>("noticesAfter");
        QTest::newRow("at once") << 0 << 1 << 0;
        QTest::newRow("within 2 s") << 1999 << 1 << 0;
        QTest::newRow("after 2.5 s") << 2500 << 0 << 1;
    }
    void secondEscape() {
        QFETCH(int, pauseMs);
        escape();
        QCOMPARE(navigator->dialogCount(), 1);
        QCOMPARE(topDialogMessage(*navigator), notice);
        QCOMPARE(quits(), 0);
        clock->clock.advance(pauseMs);
        escape();
        QTEST(quits(), "quitsAfter");
        QTEST(navigator->dialogCount(), "noticesAfter");
        if (navigator->dialogCount())
            QCOMPARE(topDialogMessage(*navigator), notice);
        QCOMPARE(navigator->topPage(), home.data());
    }

    // The notice closed by its own button leaves the next Escape within 2 s quitting too.
    void noticeClosedByItsButton() {
        escape();
        QVERIFY(pressTopDialog(*navigator, QStringLiteral("popupConfirm")));
        clock->clock.advance(500);
        escape();
        QCOMPARE(quits(), 1);
    }

    // What lies over the tabs takes Escape first; no notice comes up under it.
    void layerOverTheTabsFirst_data() {
        QTest::addColumn<bool>("menu");
        QTest::newRow("menu") << true;
        QTest::newRow("popup") << false;
    }
    void layerOverTheTabsFirst() {
        QFETCH(bool, menu);
        CircularBottomNavigation *bar = home->bottomNavigation();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Home::TabAddress).center());
        QTRY_VERIFY(!home->pageView()->isAnimating() && !bar->isAnimating());
        auto *header = home->pageView()->pageAt(Home::TabAddress)->findChild<HomeAppbar *>();
        QVERIFY(header);
        if (menu) {
            QTest::mouseClick(header->findChild<QWidget *>(QStringLiteral("homeAppbarMore")), Qt::LeftButton);
            QVERIFY(header->popupMenuController()->isShowing());
        } else {
            showPopup(commonPopup(QStringLiteral("안내")));
        }
        escape();
        QVERIFY(!header->popupMenuController()->isShowing());
        QTRY_COMPARE(navigator->dialogCount(), 0);
        escape();
        QCOMPARE(topDialogMessage(*navigator), notice);
        QCOMPARE(quits(), 0);
    }
};

QTEST_MAIN(TstBackfocusHome)
#include "tst_backfocus_home.moc"
