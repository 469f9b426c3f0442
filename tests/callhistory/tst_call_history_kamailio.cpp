#include "other_phone.h"
#include "signed_in_on_kamailio.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "main.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/mainpage/home.h"
#include "ui/mainpage/home_page_view.h"
#include "ui/mainpage/page_call.h"
#include "ui/mainpage/page_call_controller.h"

#include <QTest>

using marvik::data::CallData;

// Signed in through the program's own start-up against the stand-in service and a Kamailio on
// loopback, the teacher opens a call row's strip and taps "전화": the number goes through the
// server's check to the phone registered under it, and hanging up reloads the list.
class TstCallHistoryKamailio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void callBackFromARowAndReload() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        // A caller of the seeded history, reachable as a phone of its own.
        const QString other = QStringLiteral("01023450002");
        SignedInOnKamailio world;
        const QString error = world.start({{other, QStringLiteral("other-pw")}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto &server = world.service.server;
        auto &kamailio = world.service.kamailio;
        auto *home = qobject_cast<Home *>(rootScreen()->navigator()->topPage());

        OtherPhone phone;
        QVERIFY(phone.start(kamailio, other, QStringLiteral("other-pw")));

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
        QTRY_COMPARE_WITH_TIMEOUT(phone.incoming.size(), 1, 20000);
        QVERIFY(phone.incoming.first());
        QCOMPARE(phone.incoming.first()->remoteUser(), world.service.seed.sipNumber);
        phone.incoming.first()->hangup(603);

        // 2 s after the call ended, page 1 again, now with the call just made on top.
        QTRY_VERIFY_WITH_TIMEOUT(server.requestsTo(QStringLiteral("/call/list/101")).size() > listRequests,
                                 10000);
        // Today's header (when the seeded days are older) and the new call.
        QTRY_VERIFY_WITH_TIMEOUT(int(history->list.rows().size()) > rowsBefore, 10000);
        const CallData newest = history->list.rows().at(1);
        QCOMPARE(newest.opponentNumber, std::optional<QString>(other));
        QCOMPARE(newest.callType, std::optional<QString>(QStringLiteral("SEND")));
        phone.agent.stop();
    }
};

QTEST_MAIN(TstCallHistoryKamailio)
#include "tst_call_history_kamailio.moc"
