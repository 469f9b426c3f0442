#include "loopback_service.h"

#include "controller/softphone/api_softphone_server.h"
#include "controller/softphone/sip_user_agent_adapter.h"
#include "controller/softphone/softphone_controller.h"
#include "controller/softphone/standby_timeout.h"
#include "core/get.h"
#include "core/navigator.h"
#include "main.h"
#include "platform/audio_player_double.h"
#include "platform/bridge_channel.h"
#include "platform/desktop_notifier_double.h"
#include "platform/process_launcher_double.h"
#include "platform/window_control.h"
#include "runner/bridge_host.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/setting/setting_pc_controller.h"

#include <QMouseEvent>
#include <QTest>

using marvik::sandbox::Reply;

// The program as it runs: started inside the portable host's window with the host's bridge
// channel, signed in against the stand-in and registered on Kamailio. The host's idle minutes
// are stepped by the test; a MESSAGE comes in through Kamailio's trusted port.
class TstPcKamailio : public QObject {
    Q_OBJECT
    std::unique_ptr<LoopbackService> service;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<marvik::platform::QtWindowControl> control;
    std::unique_ptr<BridgeHost> bridge;
    std::unique_ptr<marvik::platform::MethodChannel> appEnd;
    marvik::platform::AudioPlayerDoublePool players;
    QPointer<marvik::platform::DesktopNotifierDouble> notifier;
    SoftphoneController *engine = nullptr;

    QString number() const { return service->seed.sipNumber; }
    bool isRegistrarContact() { return !service->kamailio.contacts(number()).isEmpty(); }
    qsizetype unreadRequests() const {
        qsizetype n = 0;
        for (const auto &r : service->server.requests())
            n += r.path.startsWith(QStringLiteral("/message/unReadCount/"));
        return n;
    }
    marvik::platform::AudioPlayerDouble *messagePlayer() const {
        return qobject_cast<marvik::platform::AudioPlayerDouble *>(engine->messagePlayer());
    }
    void mouseMove() {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &move);
    }

private Q_SLOTS:
    void initTestCase() {
        if (!KamailioFixture::available())
            QSKIP("kamailio is not installed");
        service = std::make_unique<LoopbackService>();
        const QString error = service->start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Standby after 5 idle minutes.
        service->server.scriptOnce("GET", QStringLiteral("/user/pc-setting"),
                                   Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"),
                                                   R"({"dialTimeout": 5, "standbyTime": 5})"));

        window = std::make_unique<QWidget>();
        auto [hostEnd, app] =
            marvik::platform::MethodChannel::createPair(marvik::platform::bridgeChannelName);
        appEnd = std::move(app);
        // Minutes come from the test alone.
        bridge = std::make_unique<BridgeHost>(window.get(), std::move(hostEnd), 24 * 3600 * 1000);

        // The engine as the program makes it (first use, at sign-in), with the notices and the
        // sounds on doubles.
        Get::lazyPut<SoftphoneController>([this] {
            SoftphoneServices services;
            services.agent = std::make_unique<SipUserAgentAdapter>(SipUserAgentAdapter::standardMedia());
            services.server = std::make_unique<ApiSoftphoneServer>();
            services.players = players.factory();
            auto notices =
                std::make_unique<marvik::platform::DesktopNotifierDouble>(SoftphoneServices::noticeAppId());
            notifier = notices.get();
            services.notifier = std::move(notices);
            services.launcher = std::make_unique<marvik::platform::ProcessLauncherDouble>();
            services.neighbours = std::make_unique<SoftphoneNeighbours>();
            services.windowControl = [] { return appWindowControl(); };
            services.hostChannel = [] { return appBridgeChannel(); };
            return std::make_unique<SoftphoneController>(std::move(services));
        });
        control = std::make_unique<marvik::platform::QtWindowControl>(window.get());
        startApp(*control, appEnd.get(), {});
        QTRY_VERIFY_WITH_TIMEOUT(rootScreen() && qobject_cast<Home *>(rootScreen()->navigator()->topPage()),
                                 15000);
        engine = Get::existing<SoftphoneController>();
        QVERIFY(engine);
        QVERIFY(notifier);
        QTRY_VERIFY_WITH_TIMEOUT(engine->registered() && isRegistrarContact(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(standbyTimeout, 5, 10000);
    }
    void cleanupTestCase() {
        if (engine)
            engine->closeListen();
        Get::reset();
        bridge.reset();
        control.reset();
        window.reset();
        service.reset();
    }

    void messageThroughKamailio() {
        Preference::instance().setReceiveSound(true);
        // Only registered users are reached.
        QCOMPARE(service->kamailio.sendMessage(QStringLiteral("07000000000"), QStringLiteral("x")), 404);
        const qsizetype unread = unreadRequests();
        QCOMPARE(service->kamailio.sendMessage(number(), QStringLiteral("새 문자")), 200);
        QTRY_COMPARE_WITH_TIMEOUT(notifier->shown.size(), 1, 5000);
        QCOMPARE(notifier->shown.first().id, QStringLiteral("New Message"));
        QCOMPARE(notifier->shown.first().text, QStringLiteral("새로운 메시지가 도착했습니다."));
        QTRY_COMPARE_WITH_TIMEOUT(unreadRequests(), unread + 1, 5000);
        QCOMPARE(messagePlayer()->calls.count(QStringLiteral("play")), 1);
        QCOMPARE(messagePlayer()->source().toString(), SoftphoneController::messageSoundUrl());

        // Silenced on the PC options screen's row: the notice and the count still come.
        Get::existing<PCSettingController>()->setReceiveSound(false);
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
        QTest::qWait(int(SoftphoneController::standbyCheckMs) + 1000);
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
        QTest::qWait(int(SoftphoneController::standbyCheckMs) + 1500);
        QVERIFY(engine->listening());
        QVERIFY(isRegistrarContact());
    }
};

QTEST_MAIN(TstPcKamailio)
#include "tst_pc_kamailio.moc"
