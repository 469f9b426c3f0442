// Where typed keys go: the call screens take the keyboard while they show, and the dial pad has
// it whenever it is the current tab on the top page. Keys go in through the window, as the
// platform delivers them, to whatever holds the focus there.
#include "engine_fixture.h"
#include "home_double.h"

#include "core/widgets/design_units.h"
#include "ui/custom/circular_bottom_navigation.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/mainpage/keypad_controller.h"
#include "ui/mainpage/page_keypad.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

using Kind = SoftphoneCallEventKind;

// Keys are sent to the window, and the number held by the keypad controller tells whether they
// reached the dial pad. init() leaves "01" dialled, so a test reads its result against that: still
// "01" means the keys went elsewhere, "010" means one more zero arrived.
class TstCallKeys : public QObject {
    Q_OBJECT
private:
    EngineFixture f;
    // Created before Home and released after tearDown(), so the hooks are in place for as long as
    // the page is in use.
    std::unique_ptr<ScopedHomeDouble> homeHooks;
    // Home is handed to the navigator; a QPointer turns null if the page is deleted there, where a
    // plain pointer would dangle.
    QPointer<Home> home;

    // Sending to the native window rather than to a widget leaves the choice of receiver to Qt's
    // focus handling, which is what is being tested.
    QWindow *window() const { return f.navigator->window()->windowHandle(); }
    void type(const QString &keys) {
        for (const QChar key : keys)
            QTest::keyClick(window(), key.toLatin1());
    }
    QString dialed() const { return home->keypad()->controller()->keyNum.value(); }
    QString topPageName() const { return f.navigator->topPage()->objectName(); }

private Q_SLOTS:
    void initTestCase() { DesignUnits::update(QSize(324, 720)); }
    void init() {
        f.setUp();
        homeHooks = std::make_unique<ScopedHomeDouble>();
        home = new Home;
        f.navigator->replaceAll(home);
        f.navigator->activateWindow();
        QApplication::setActiveWindow(f.navigator);
        // Typed keys go to the focus widget of an active window, so typing has to wait for the
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(f.navigator));
        QCoreApplication::processEvents();
        f.listen();
        // The dial pad has the keyboard from the start.
        type(QStringLiteral("01"));
        QCOMPARE(dialed(), QStringLiteral("01"));
    }
    void cleanup() {
        f.tearDown();
        homeHooks.reset();
    }

    void callScreensKeepTypedKeysFromThePageUnder_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("incoming, ringing") << "incoming";
        QTest::newRow("calling, answered over the incoming screen") << "answered";
        QTest::newRow("calling, dialling out") << "outgoing";
    }
    void callScreensKeepTypedKeysFromThePageUnder() {
        QFETCH(QString, screen);
        ScriptedCall *call = nullptr;
        if (screen == QLatin1String("outgoing")) {
            f.engine()->call(QStringLiteral("01055556666"));
            // Waits for the engine's request to show up in the agent's log before the matching
            // call object is created and reports its state.
            QTRY_VERIFY(f.agent()->log.contains(QStringLiteral("call 01055556666")));
            call = f.agent()->newCall(QStringLiteral("01055556666"), SoftphoneControl::None, true);
            f.agent()->emitState(call, Kind::Initiated);
        } else {
            call = f.agent()->newCall(QStringLiteral("01099998888"));
            f.agent()->emitState(call, Kind::Initiated);
            // The answered case first goes through the ringing screen, then accepts, so the
            // calling page opens over the incoming one.
            if (screen == QLatin1String("answered")) {
                f.engine()->handleAccept();
                QTRY_VERIFY(f.agent()->log.contains(QStringLiteral("answer 01099998888")));
                f.agent()->emitState(call, Kind::Accepted);
            }
        }
        QCOMPARE(topPageName(), screen == QLatin1String("incoming") ? QStringLiteral("softphoneCallInputPage")
                                                                    : QStringLiteral("softphoneCallingPage"));
        QCoreApplication::processEvents();
        // isAncestorOf() is false for a widget and itself, so the page holding the focus directly
        // needs the second comparison.
        QVERIFY(f.navigator->topPage()->isAncestorOf(f.navigator->focusWidget()) ||
                f.navigator->topPage() == f.navigator->focusWidget());
        type(QStringLiteral("123#"));
        // None of the four keys reached the dial pad underneath.
        QCOMPARE(dialed(), QStringLiteral("01"));

        // The call ends: the dial pad shows again, with the keyboard.
        f.agent()->emitState(call, Kind::Ended, SoftphoneOriginator::Remote);
        f.processEvents();
        QCOMPARE(f.navigator->topPage(), home.data());
        type(QStringLiteral("0"));
        // "01" plus the new "0" gives "010"; keys typed during the call must not turn up
        // afterwards either.
        QCOMPARE(dialed(), QStringLiteral("010"));
    }

    // A click on the dial pad's own tab, on the bar beside it, or a trip to another tab and back.
    void theDialPadKeepsTheKeyboardAfterClicksOnTheBar_data() {
        QTest::addColumn<QList<int>>("tabs");
        QTest::newRow("its own tab") << QList<int>{Home::TabKeypad};
        QTest::newRow("its own tab twice") << QList<int>{Home::TabKeypad, Home::TabKeypad};
        QTest::newRow("recent calls and back") << QList<int>{Home::TabCall, Home::TabKeypad};
    }
    void theDialPadKeepsTheKeyboardAfterClicksOnTheBar() {
        QFETCH(QList<int>, tabs);
        CircularBottomNavigation *bar = home->bottomNavigation();
        for (const int tab : tabs) {
            // The click goes to the window, so the centre of the tab is converted from the bar's
            // coordinates to the window's.
            QTest::mouseClick(window(), Qt::LeftButton, {},
                              bar->mapTo(bar->window(), bar->tabRect(tab).center()));
            // The next click waits until the bar has come to rest and the page has changed, so a
            // trip of two tabs is not cut short.
            QTRY_VERIFY(!bar->isAnimating());
            QTRY_COMPARE(home->pageView()->currentPage(), tab);
        }
        type(QStringLiteral("0"));
        // A lost focus would leave "01" here, as nothing in the test gives the keyboard back by
        // hand.
        QCOMPARE(dialed(), QStringLiteral("010"));
    }
};

QTEST_MAIN(TstCallKeys)
#include "tst_call_keys.moc"
