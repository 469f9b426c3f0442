#include "program_on_loopback.h"

#include "controller/softphone/new_message_notices.h"
#include "controller/softphone/standby_timeout.h"
#include "controller/softphone/standby_watch.h"
#include "core/widgets/navigator.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/setting/setting_pc_controller.h"

#include <QMouseEvent>
#include <QTest>

using marvik::sandbox::Reply;

// The program as it runs, signed in against the stand-in and registered on Kamailio. The host's
// idle minutes are stepped by the test; a MESSAGE comes in through Kamailio's trusted port.
class TstPcKamailio : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramOnLoopback> program;
    LoopbackService *service = nullptr;
    QWidget *window = nullptr;
    BridgeHost *bridge = nullptr;
    marvik::platform::DesktopNotifierDouble *notifier = nullptr;
    SoftphoneController *engine = nullptr;

    QString number() const { return program->number(); }
    bool isRegistrarContact() { return program->isRegistrarContact(); }
    qsizetype unreadRequests() const { return program->requestsTo(QStringLiteral("/message/unReadCount/")); }
    marvik::platform::AudioPlayerDouble *messagePlayer() const { return program->messagePlayer(); }
    void mouseMove() {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        program = std::make_unique<ProgramOnLoopback>();
        const QString error = program->start([this] {
            // Standby after 5 idle minutes.
            program->service.server.scriptOnce("GET", QStringLiteral("/user/pc-setting"),
                                               Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"),
                                                               R"({"dialTimeout": 5, "standbyTime": 5})"));
        });
        QVERIFY2(error.isEmpty(), qPrintable(error));
        service = &program->service;
        window = program->window.get();
        bridge = program->bridge.get();
        notifier = program->notifier;
        engine = program->engine;
        QTRY_COMPARE_WITH_TIMEOUT(standbyTimeout, 5, 10000);
    }
    void cleanupTestCase() { program.reset(); }

    void messageThroughKamailio() {
        Preference::instance().setReceiveSound(true);
        // Only registered users are reached.
        QCOMPARE(service->kamailio.sendMessage(QStringLiteral("07000000000"), QStringLiteral("x")), 404);
        const qsizetype unread = unreadRequests();
        QCOMPARE(service->kamailio.sendMessage(number(), QStringLiteral("새 문자")), 200);
        QTRY_COMPARE_WITH_TIMEOUT(notifier->shown.size(), 1, 5000);
        QCOMPARE(notifier->shown.first().id, QStringLiteral("New Message"));
        QVERIFY(notifier->shown.first().text.startsWith(QStringLiteral("새로운 메시지가 도착했습니다.")));
        QTRY_COMPARE_WITH_TIMEOUT(unreadRequests(), unread + 1, 5000);
        QCOMPARE(messagePlayer()->calls.count(QStringLiteral("play")), 1);
        QCOMPARE(messagePlayer()->source().toString(), NewMessageNotices::messageSoundUrl());

        // Silenced on the PC options screen's row: the notice and the count still come (once the
        // first notice no longer holds the next back).
        Get::existing<PCSettingController>()->setReceiveSound(false);
        QTRY_VERIFY_WITH_TIMEOUT(!engine->newMessages()->holdsNotices(),
                                 int(NewMessageNotices::noticeWindowMs) + 2000);
        QCOMPARE(service->kamailio.sendMessage(number(), QStringLiteral("또 문자")), 200);
        QTRY_COMPARE_WITH_TIMEOUT(notifier->shown.size(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(unreadRequests(), unread + 2, 5000);
        QCOMPARE(messagePlayer()->calls.count(QStringLiteral("play")), 1);

        // The click: the home screen alone on the stack, on the message tab, and the host raises.
        Navigator *navigator = rootScreen()->navigator();
        auto *above = new Page;
        navigator->push(above);
        window->showMinimized();
        QVERIFY(window->isMinimized());
        QVERIFY(notifier->clickLast());
        QTRY_VERIFY_WITH_TIMEOUT(!window->isMinimized(), 5000);
        QCOMPARE(navigator->depth(), 1);
        auto *home = qobject_cast<Home *>(navigator->topPage());
        QVERIFY(home);
        QTRY_COMPARE(home->pageView()->currentPage(), int(Home::TabMessage));
        QCOMPARE(navigator->dialogCount(), 0);
        Preference::instance().setReceiveSound(true);
    }

    void idleStandbyThroughKamailio() {
        // Away for the standby minutes: unregistered within a check.
        mouseMove();
        QCOMPARE(bridge->idleMinutes(), 0);
        for (int i = 0; i < 4; ++i)
            bridge->addIdleMinute();
        QTest::qWait(int(StandbyWatch::standbyCheckMs) + 1000);
        QVERIFY(engine->listening());
        QVERIFY(isRegistrarContact());
        bridge->addIdleMinute();
        QTRY_VERIFY_WITH_TIMEOUT(!engine->listening(), 12000);
        QTRY_VERIFY_WITH_TIMEOUT(!isRegistrarContact(), 5000);

        // Back at the mouse: registered again at the next check.
        mouseMove();
        QCOMPARE(bridge->idleMinutes(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(engine->listening(), 12000);
        QTRY_VERIFY_WITH_TIMEOUT(engine->registered() && isRegistrarContact(), 10000);

        // Standby off, saved on the PC options: never unregistered however long she is away.
        PCSettingController *pc = Get::existing<PCSettingController>();
        pc->standbyTime.set(0);
        pc->saveData();
        QTRY_COMPARE_WITH_TIMEOUT(standbyTimeout, 0, 10000);
        for (int i = 0; i < 90; ++i)
            bridge->addIdleMinute();
        QTest::qWait(int(StandbyWatch::standbyCheckMs) + 1500);
        QVERIFY(engine->listening());
        QVERIFY(isRegistrarContact());
    }
};

QTEST_MAIN(TstPcKamailio)
#include "tst_pc_kamailio.moc"
