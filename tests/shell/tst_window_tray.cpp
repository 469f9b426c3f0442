/*
 * Drives the tray icon through a double and the title bar through simulated mouse clicks, then
 * judges the outcome by the operations that a fake window control has logged. A test first
 * registers the window controller, which takes over the tray double, and, where it needs title bar
 * buttons, pushes a framed page onto the navigator. Tests that compare the whole log clear it just
 * before the action, so that operations from setting up do not count.
 */
#include "doubles/fake_window_control.h"
#include "doubles/tray_icon_double.h"
#include "shell_fixture.h"

#include "platform/window_control.h"
#include "ui/common/stateful_window.h"
#include "windows/create_window_title.h"
#include "windows/ms_window_controller.h"
#include "wiring.h"

#include <QElapsedTimer>
#include <QTest>

using namespace marvik::platform;

// The tray icon and its menu, the title bar's window buttons and the minimise rule, over the
// tray double and a recording window control.
class TstWindowTray : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ShellFixture> fx;
    std::unique_ptr<QWidget> hostWindow;
    std::unique_ptr<FakeWindowControl> window;
    // Plain pointer into the controller, which owns the tray double; makeController sets it, so it
    // means nothing before that call.
    TrayIconDouble *tray = nullptr;
    MSWindowController *controller = nullptr;

    void makeController(bool trayAvailable) {
        auto icon = std::make_unique<TrayIconDouble>();
        icon->available = trayAvailable;
        // Taken before the double is moved into the controller, since the unique pointer is empty
        // afterwards.
        tray = icon.get();
        controller =
            Get::put<MSWindowController>(std::make_unique<MSWindowController>(std::move(icon), window.get()));
        // The controller finishes its set-up from the event loop, so tests may look at the tray
        // only after this turn.
        QCoreApplication::processEvents(); // onReady
    }

    CreateWindowTitle *pushFramedPage(const QString &name) {
        auto *page = new Page;
        page->setObjectName(name);
        auto *frame = StatefulWindow::wrap(page, new QWidget);
        fx->navigator->push(page);
        return frame->titleBar<CreateWindowTitle>();
    }

    // Finds the button by its object name. The name must exist in the title bar, because the click
    // needs a widget to go to.
    static void press(CreateWindowTitle *title, const char *button) {
        QTest::mouseClick(title->findChild<QWidget *>(QLatin1String(button)), Qt::LeftButton);
    }

private Q_SLOTS:
    void init() {
        fx = std::make_unique<ShellFixture>();
        hostWindow = std::make_unique<QWidget>();
        window = std::make_unique<FakeWindowControl>(hostWindow.get());
        window->visible = true;
    }
    // The fixture goes before the window control, to which the controller was given a plain
    // pointer, and the control goes before the widget it was built on. Callbacks set by a test may
    // capture its local variables, so they have to be replaced here before anything can call them
    // again.
    void cleanup() {
        CreateWindowTitle::checkWindowsUpdateStop();
        // The program's own, in place of those a test set.
        Wiring::install();
        fx.reset();
        window.reset();
        hostWindow.reset();
    }

    void trayIconAndMenu() {
        makeController(true);
        QCOMPARE(tray->menuTexts(), (QStringList{QStringLiteral("보기"), QStringLiteral("숨기기"),
                                                 QStringLiteral("-"), QStringLiteral("종료")}));
        QCOMPARE(tray->toolTip, QStringLiteral("Marvik"));
        QVERIFY(!QIcon(tray->iconPath).isNull());
        QVERIFY(tray->visible);
    }

    void trayClicksAndMenuEntries() {
        makeController(true);
        QVERIFY(tray->trigger(QStringLiteral("숨기기")));
        QVERIFY(!window->visible);
        window->log.clear();
        tray->click(TrayIcon::Click::Right); // the platform opens the menu itself
        tray->click(TrayIcon::Click::Double);
        QVERIFY(window->log.isEmpty());
        tray->click(TrayIcon::Click::Left);
        // The order is part of the check: the window is restored from a minimised state, then
        // shown, and only then given the focus, which a hidden window could not take.
        QCOMPARE(window->log,
                 (QStringList{QStringLiteral("restore"), QStringLiteral("show"), QStringLiteral("focus")}));
        QVERIFY(window->visible);
        QVERIFY(tray->trigger(QStringLiteral("숨기기")));
        QVERIFY(tray->trigger(QStringLiteral("보기")));
        QVERIFY(window->visible);
    }

    void exitStopsListeningAtOnceAndClosesOneSecondLater() {
        makeController(true);
        QStringList events;
        MSWindowController::setCloseListen([&] { events << QStringLiteral("closeListen"); });
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(tray->trigger(QStringLiteral("종료")));
        // The listener runs inside the menu action itself, before any event is processed, while
        // destroying the window has to wait for the delay.
        QCOMPARE(events, QStringList{QStringLiteral("closeListen")});
        QVERIFY(!window->log.contains(QStringLiteral("destroy")));
        QTRY_VERIFY_WITH_TIMEOUT(window->log.contains(QStringLiteral("destroy")), 3000);
        // Coarse Qt timers may fire up to 5 percent early, which is 50 ms for a delay of one
        // second.
        QVERIFY(elapsed.elapsed() >= MSWindowController::exitDelayMs - 50);
        // Together with the next line this shows that one exit destroys the window once and does
        // not call the listener a second time when the delay ends.
        QCOMPARE(window->log.count(QStringLiteral("destroy")), 1);
        QCOMPARE(events.size(), 1);
    }

    // This test sets no close listener, and exit still has to reach the destroy step.
    void exitWithoutACallingEngine() {
        makeController(true);
        QVERIFY(tray->trigger(QStringLiteral("종료")));
        QTRY_VERIFY_WITH_TIMEOUT(window->log.contains(QStringLiteral("destroy")), 3000);
    }

    // Close hides to the tray; without a tray it only minimises, so the window can come back.
    void closeButton_data() {
        QTest::addColumn<bool>("trayAvailable");
        QTest::addColumn<QString>("operation");
        QTest::newRow("tray") << true << "hide";
        QTest::newRow("no tray") << false << "minimize";
    }
    void closeButton() {
        QFETCH(bool, trayAvailable);
        QFETCH(QString, operation);
        makeController(trayAvailable);
        CreateWindowTitle *title = pushFramedPage(QStringLiteral("screen"));
        window->log.clear();
        press(title, "titleClose");
        QCOMPARE(window->log, QStringList{operation});
        // The close button acts on the window only; it does not go back a page in the navigator.
        QCOMPARE(fx->navigator->topPage()->objectName(), QStringLiteral("screen"));
        window->log.clear();
        hostWindow->close(); // Alt+F4 and the like behave as the close button
        QCOMPARE(window->log, QStringList{operation});
        QVERIFY(!window->log.contains(QStringLiteral("destroy")));
    }

    void titleBarLayout() {
        makeController(true);
        CreateWindowTitle *title = pushFramedPage(QStringLiteral("screen"));
        // The width settles only once the layout has run, so it is waited for before any positions
        // are read.
        QTRY_COMPARE(title->width(), 324);
        QCOMPARE(title->height(), CreateWindowTitle::titleBarHeight);
        QWidget *drag = title->findChild<QWidget *>(QStringLiteral("titleDragArea"));
        QWidget *minimize = title->findChild<QWidget *>(QStringLiteral("titleMinimize"));
        QWidget *close = title->findChild<QWidget *>(QStringLiteral("titleClose"));
        QCOMPARE(drag->x(), 0);
        QVERIFY(drag->geometry().right() < minimize->x());
        // QRect::right() is x plus width minus 1, so the last pixel column of a bar 324 wide is
        // 323. For the same reason the strict comparisons around this line mean that neighbours do
        // not overlap.
        QCOMPARE(close->geometry().right(), 323);
        QVERIFY(minimize->geometry().right() < close->x());
        // The press alone has to start the dragging, without a move or a release.
        QTest::mousePress(drag, Qt::LeftButton);
        QVERIFY(window->log.contains(QStringLiteral("startDragging")));
    }

    // On the dial pad of a signed-in home screen minimising rebuilds the home screen; elsewhere
    // it only minimises.
    void minimiseRule_data() {
        QTest::addColumn<bool>("ruleInstalled");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<bool>("rebuilt");
        QTest::newRow("no home screen yet") << false << false << false;
        QTest::newRow("home screen, other tab") << true << false << false;
        QTest::newRow("home screen, dial pad") << true << true << true;
    }
    void minimiseRule() {
        QFETCH(bool, ruleInstalled);
        QFETCH(bool, applies);
        QFETCH(bool, rebuilt);
        makeController(true);
        // The first callback answers whether the rule applies at the moment of the press, and the
        // second builds the new home screen. Both are set for the other-tab row too, so there the
        // answer false is what prevents the rebuild.
        if (ruleInstalled)
            CreateWindowTitle::setHomeRebuild([applies] { return applies; },
                                              [this] {
                                                  auto *home = new Page;
                                                  home->setObjectName("newHome");
                                                  fx->navigator->replaceAll(home);
                                              });
        pushFramedPage(QStringLiteral("second"));
        CreateWindowTitle *title = pushFramedPage(QStringLiteral("third"));
        window->log.clear();
        press(title, "titleMinimize");
        QCOMPARE(window->log, QStringList{QStringLiteral("minimize")});
        // Gives a rebuild that is put off to the event loop its chance to happen, which also makes
        // the rows that expect none meaningful.
        QCoreApplication::processEvents();
        if (rebuilt) {
            // Replacing all pages leaves just the new home screen. Without a rebuild the depth is
            // 3: the page already there and the two pushed above.
            QCOMPARE(fx->navigator->depth(), 1);
            QCOMPARE(fx->navigator->topPage()->objectName(), QStringLiteral("newHome"));
        } else {
            QCOMPARE(fx->navigator->depth(), 3);
            QCOMPARE(fx->navigator->topPage()->objectName(), QStringLiteral("third"));
        }
    }
};

QTEST_MAIN(TstWindowTray)
#include "tst_window_tray.moc"
