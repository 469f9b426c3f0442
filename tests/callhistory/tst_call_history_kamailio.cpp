#include "loopback_service.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "main.h"
#include "media/gst_media_engine.h"
#include "platform/window_control.h"
#include "sip/session/call.h"
#include "sip/user_agent.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/mainpage/page_call.h"
#include "ui/mainpage/page_call_controller.h"

#include <QSignalSpy>
#include <QTest>

using marvik::data::CallData;

// Signed in through the program's own start-up against the stand-in service and a Kamailio on
// loopback, the teacher opens a call row's strip and taps "전화": the number goes through the
// server's check to the phone registered under it, and hanging up reloads the list.
class TstCallHistoryKamailio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void callBackFromARowAndReload() {
        if (!KamailioFixture::available())
            QSKIP("kamailio is not installed");
        // A caller of the seeded history, reachable as a phone of its own.
        const QString other = QStringLiteral("01023450002");
        LoopbackService service;
        const QString error = service.start({{other, QStringLiteral("other-pw")}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto &server = service.server;
        auto &kamailio = service.kamailio;
        {
            QWidget window;
            marvik::platform::QtWindowControl control(&window);
            startApp(control, nullptr, {});
            QTRY_VERIFY_WITH_TIMEOUT(
                rootScreen() && qobject_cast<Home *>(rootScreen()->navigator()->topPage()), 15000);
            auto *home = qobject_cast<Home *>(rootScreen()->navigator()->topPage());
            auto *engine = Get::existing<SoftphoneController>();
            QVERIFY(engine);
            QTRY_VERIFY_WITH_TIMEOUT(engine->registered.value(), 15000);

            marvik::media::GstMediaEngine::Options tone;
            tone.devices = marvik::media::GstMediaEngine::Devices::TestTone;
            marvik::media::GstMediaEngine otherMedia(tone);
            marvik::sip::UserAgent phone(&otherMedia);
            QList<QPointer<marvik::sip::Call>> incoming;
            connect(&phone, &marvik::sip::UserAgent::callEvent, this,
                    [&](marvik::sip::Call *call, const marvik::sip::CallEvent &e) {
                        if (e.kind == marvik::sip::CallEvent::Kind::Initiated)
                            incoming << call;
                    });
            marvik::sip::UserAgentSettings s;
            s.webSocketUrl = kamailio.wssUrl();
            s.sipUri = QStringLiteral("sip:%1@%2").arg(other, kamailio.domain());
            s.password = QStringLiteral("other-pw");
            s.trustedCas = {kamailio.caCertificate()};
            s.iceLocalAddresses = {QStringLiteral("127.0.0.1")};
            QSignalSpy registered(&phone, &marvik::sip::UserAgent::registered);
            QVERIFY(phone.start(s));
            QVERIFY(registered.wait(10000));

            // The tab is reached: its controller loads the seeded calls.
            home->pageView()->jumpToPage(Home::TabCall);
            auto *history = Get::existing<PageCallController>();
            QVERIFY(history);
            QTRY_VERIFY_WITH_TIMEOUT(!history->list.rows().isEmpty(), 10000);
            const int rowsBefore = int(history->list.rows().size());
            int index = -1;
            for (int i = 0; i < rowsBefore; ++i)
                if (history->list.rows()[i].opponentNumber == other)
                    index = i;
            QVERIFY(index > 0);
            PagedListView *list = home->findChild<PageCall *>()->listView();
            list->scrollToRow(index);
            QTest::mouseClick(list->rowWidget(index)->findChild<CInkWell *>(QStringLiteral("callListMain")),
                              Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            auto *call = list->rowWidget(index)->findChild<CInkWell *>(QStringLiteral("callListCall"));
            QVERIFY(call);
            QTest::qWait(350);
            const int listRequests = int(server.requestsTo(QStringLiteral("/call/list/101")).size());
            QTest::mouseClick(call, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

            QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo(QStringLiteral("/call/phone-number-check")).size(), 1,
                                      10000);
            QVERIFY(server.requestsTo(QStringLiteral("/call/phone-number-check"))
                        .first()
                        .body.contains(other.toUtf8()));
            QTRY_COMPARE_WITH_TIMEOUT(incoming.size(), 1, 20000);
            QVERIFY(incoming.first());
            QCOMPARE(incoming.first()->remoteUser(), service.seed.sipNumber);
            incoming.first()->hangup(603);

            // 2 s after the call ended, page 1 again, now with the call just made on top.
            QTRY_VERIFY_WITH_TIMEOUT(
                server.requestsTo(QStringLiteral("/call/list/101")).size() > listRequests, 10000);
            // Today's header (when the seeded days are older) and the new call.
            QTRY_VERIFY_WITH_TIMEOUT(int(history->list.rows().size()) > rowsBefore, 10000);
            const CallData newest = history->list.rows().at(1);
            QCOMPARE(newest.opponentNumber, std::optional<QString>(other));
            QCOMPARE(newest.callType, std::optional<QString>(QStringLiteral("SEND")));
            phone.stop();
            engine->closeListen();
            Get::reset();
        }
    }
};

QTEST_MAIN(TstCallHistoryKamailio)
#include "tst_call_history_kamailio.moc"
