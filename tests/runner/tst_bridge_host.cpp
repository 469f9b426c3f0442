/*
 * Tests the host's end of the bridge by playing the application at the other end of a channel
 * pair. A test calls a method over appEnd, or steps the idle minutes on the host directly, then
 * looks at the replies, the counter or the window. init() builds window, channel pair and host
 * anew for each test, with a 40 ms tick in place of a minute. Silence counts as a result too, so
 * calls wait a fixed time for replies.
 */
#include "platform/bridge_channel.h"
#include "runner/bridge_host.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

using marvik::platform::MethodChannel;
using marvik::platform::MethodReply;

class TstBridgeHost : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> window;
    std::unique_ptr<MethodChannel> appEnd;
    std::unique_ptr<BridgeHost> host;

    // Replies that arrived for this call (none when the host never answers).
    QList<MethodReply> call(const QString &method, int waitMs = 100) {
        QList<MethodReply> replies;
        QObject context;
        // The context is declared after the list and so destroyed before it, which keeps a late
        // reply from writing into a list that is gone.
        appEnd->invokeMethod(method, {}, &context, [&](const MethodReply &r) { replies << r; });
        // Waits the full time even after a reply, so a second answer would show in the count.
        QTest::qWait(waitMs);
        return replies;
    }

private Q_SLOTS:
    void init() {
        window = std::make_unique<QWidget>();
        window->resize(324, 720);
        auto [hostEnd, app] = MethodChannel::createPair(marvik::platform::bridgeChannelName);
        appEnd = std::move(app);
        host = std::make_unique<BridgeHost>(window.get(), std::move(hostEnd), 40);
    }
    void cleanup() {
        // The host was given a bare pointer to the window, so it goes first.
        host.reset();
        appEnd.reset();
        window.reset();
    }

    void minuteTimerTicks() { QTRY_VERIFY_WITH_TIMEOUT(host->idleMinutes() >= 2, 2000); }

    void standbyCheckAnswersTheIdleMinutes() {
        // A tick that never comes by itself: the test steps the minutes.
        host.reset();
        auto [hostEnd, app] = MethodChannel::createPair(marvik::platform::bridgeChannelName);
        appEnd = std::move(app);
        host = std::make_unique<BridgeHost>(window.get(), std::move(hostEnd), 3600 * 1000);
        window->show();
        host->addIdleMinute();
        // The count stands at 1 here, so the "0" below proves that the move reset it.
        QTest::mouseMove(window.get(), QPoint(5, 5));
        QList<MethodReply> replies = call(QStringLiteral("getStandbyCheck"));
        QCOMPARE(replies.size(), 1);
        QCOMPARE(replies[0].kind, MethodReply::Kind::Success);
        QCOMPARE(replies[0].value.toString(), QStringLiteral("0"));

        host->addIdleMinute();
        host->addIdleMinute();
        QTest::keyClick(window.get(), Qt::Key_A); // keys do not reset
        replies = call(QStringLiteral("getStandbyCheck"));
        QCOMPARE(replies.size(), 1);
        QCOMPARE(replies[0].value.toString(), QStringLiteral("2"));

        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(7, 7));
        QCOMPARE(host->idleMinutes(), 0);
        QWheelEvent wheel(QPointF(5, 5), window->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 120), Qt::NoButton,
                          {}, Qt::NoScrollPhase, false);
        // Raises the count from 0 again, otherwise the check after the wheel would pass without a
        // reset.
        host->addIdleMinute();
        QApplication::sendEvent(window.get(), &wheel);
        QCOMPARE(host->idleMinutes(), 0);
    }

    void setNewMsgRaisesAndIsNeverAnswered() {
        window->showMinimized();
        QVERIFY(call(QStringLiteral("SetNewMsg"), 200).isEmpty());
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
    }

    // Near misses of getStandbyCheck: names must match in full and in case.
    void otherMethodsAreNotAnswered_data() {
        QTest::addColumn<QString>("method");
        QTest::newRow("unknown") << "getVersion";
        QTest::newRow("case differs") << "getstandbycheck";
        QTest::newRow("prefix") << "getStandbyCheck2";
    }
    void otherMethodsAreNotAnswered() {
        QFETCH(QString, method);
        QVERIFY(call(method, 150).isEmpty());
    }

    void setCallingReachesTheApplication() {
        QStringList received;
        appEnd->setMethodCallHandler([&](const marvik::platform::MethodCall &c, auto result) {
            received << c.method + QStringLiteral(":") + c.arguments.toString();
            result->success();
        });
        host->invokeSetCalling(QStringLiteral("01012345678"));
        host->invokeSetCalling(QString(300, QLatin1Char('x')));
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received[0], QStringLiteral("SetCalling:01012345678"));
        // The 300 characters are cut to 259; with the 11 of the prefix that makes 270.
        QCOMPARE(received[1].size(), QStringLiteral("SetCalling:").size() + 259);
    }

    void repliesNeverReachAGoneCaller() {
        int replies = 0;
        {
            // Dies before the event loop runs again, so the reply finds no receiver. The counter
            // outlives it and would show a stray call.
            QObject context;
            appEnd->invokeMethod(QStringLiteral("getStandbyCheck"), {}, &context,
                                 [&](const MethodReply &) { ++replies; });
        }
        QTest::qWait(50);
        QCOMPARE(replies, 0);
    }
};

QTEST_MAIN(TstBridgeHost)
#include "tst_bridge_host.moc"
