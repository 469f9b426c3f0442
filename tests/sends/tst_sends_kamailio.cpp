// A flood of text messages through Kamailio's trusted port into the whole program, signed in
// against the stand-in: the unread count is asked a handful of times, one notice with one sound
// tells of them, and the message list reloads once. The flood's two seconds are a test clock's.
#include "manual_clock.h"
#include "program_on_loopback.h"

#include "controller/softphone/new_message_notices.h"
#include "network/api/api_controller.h"
#include "ui/mainpage/page_message_controller.h"

#include <QTest>

class TstSendsKamailio : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramOnLoopback> program;

    qsizetype unreadRequests() const { return program->requestsTo(QStringLiteral("/message/unReadCount/")); }
    // Reloads of the message list (its later pages follow them as the rows are built).
    qsizetype listRequests() const {
        return program->requestsTo(QStringLiteral("/message/list/"), QStringLiteral("1"));
    }
    int plays() const { return int(program->messagePlayer()->calls.count(QStringLiteral("play"))); }
    static bool clientIdle() { return Get::existing<APIController>()->pendingRequests() == 0; }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        program = std::make_unique<ProgramOnLoopback>();
        // Nothing unread at the start: no reload of its own is under way when the flood comes.
        const QString error = program->start([this] {
            program->service.server.script("GET", QStringLiteral("/message/unReadCount/101"),
                                           marvik::sandbox::Reply::envelope(QStringLiteral("000"),
                                                                            QStringLiteral("성공"),
                                                                            R"({"unReadTotalCount": 0})"));
        });
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanupTestCase() { program.reset(); }

    void aFloodIsToldOnce() {
        Preference::instance().setReceiveSound(true);
        // The message list as the message tab leaves it, so that a reload is one page and nothing
        // more (nothing unread yet, so its own count reloads nothing).
        program->service.server.script("GET", QStringLiteral("/message/unReadCount/101"),
                                       marvik::sandbox::Reply::envelope(QStringLiteral("000"),
                                                                        QStringLiteral("성공"),
                                                                        R"({"unReadTotalCount": 0})"));
        PageMessageController::arrive();
        QTRY_VERIFY_WITH_TIMEOUT(clientIdle(), 10000);
        const qsizetype unreadBefore = unreadRequests();
        const qsizetype listBefore = listRequests();
        const qsizetype noticesBefore = program->notifier->shown.size();
        const int playsBefore = plays();
        // Every message is unread on the server, as the gateway's would be.
        program->service.server.script("GET", QStringLiteral("/message/unReadCount/101"),
                                       marvik::sandbox::Reply::envelope(QStringLiteral("000"),
                                                                        QStringLiteral("성공"),
                                                                        R"({"unReadTotalCount": 200})"));

        // 200 messages in two seconds of the clock the windows run on.
        ManualClockScope clock;
        constexpr int messages = 200;
        for (int i = 0; i < messages; ++i) {
            QCOMPARE(
                program->service.kamailio.sendMessage(program->number(), QStringLiteral("문자 %1").arg(i)),
                200);
            clock.clock.advance(2000 / messages);
        }
        // Past every window, each count answered before the clock moves on.
        for (int i = 0; i < 3; ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(clientIdle(), 10000);
            QCoreApplication::processEvents();
            clock.clock.advance(NewMessageNotices::noticeWindowMs);
        }
        QTRY_COMPARE_WITH_TIMEOUT(listRequests(), listBefore + 1, 5000);

        const qsizetype asked = unreadRequests() - unreadBefore;
        QVERIFY2(asked >= 1 && asked <= 5, qPrintable(QString::number(asked)));
        QCOMPARE(program->notifier->shown.size(), noticesBefore + 1);
        QVERIFY(program->notifier->shown.last().text.contains(QStringLiteral("200")));
        QCOMPARE(plays(), playsBefore + 1);
    }
};

QTEST_MAIN(TstSendsKamailio)
#include "tst_sends_kamailio.moc"
