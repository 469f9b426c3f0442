#include "engine_fixture.h"
#include "fetched.h"

#include "controller/softphone/new_message_notices.h"
#include "controller/softphone/standby_timeout.h"
#include "controller/softphone/standby_watch.h"
#include "core/get.h"

#include <QFileInfo>
#include <QTest>

using marvik::platform::MethodCall;
using marvik::platform::MethodReply;
using marvik::platform::MethodResult;

namespace {

// What the host answers to "getStandbyCheck".
struct HostAnswer {
    enum class Kind { Minutes, Error, NotImplemented } kind = Kind::Minutes;
    QVariant value;
};

HostAnswer minutes(int n) {
    return {HostAnswer::Kind::Minutes, QString::number(n)};
}

} // namespace

Q_DECLARE_METATYPE(HostAnswer)

// The engine's duties outside calls on its doubles: the host channel's handler, the 10 s idle
// check on a manual clock, and the new-message notice with its click.
class TstPcStandby : public QObject {
    Q_OBJECT
    EngineFixture f;
    HostAnswer answer;
    int checks = 0;

    // The host answers each "getStandbyCheck" with `answer` and records the rest.
    void answerStandbyChecks() {
        f.hostEnd->setMethodCallHandler([this](const MethodCall &call, std::unique_ptr<MethodResult> result) {
            f.hostRequests << call.method;
            if (call.method != QLatin1String("getStandbyCheck"))
                return;
            ++checks;
            switch (answer.kind) {
            case HostAnswer::Kind::Minutes:
                result->success(answer.value);
                break;
            case HostAnswer::Kind::Error:
                result->error(QStringLiteral("E"), QStringLiteral("no idle count"));
                break;
            case HostAnswer::Kind::NotImplemented:
                result->notImplemented();
                break;
            }
        });
    }
    // Signed in, with an incoming call's screen up (and its own raise done).
    void ringingCallScreen() {
        f.listen();
        ScriptedCall *call = f.agent()->newCall(QStringLiteral("01099998888"));
        f.agent()->emitState(call, SoftphoneCallEventKind::Initiated);
        f.processEvents();
        QVERIFY(f.navigator->depth() > 1);
    }
    // One tick of the check, with the host's round trip.
    void tick() {
        f.clock->clock.advance(StandbyWatch::standbyCheckMs);
        f.processEvents();
    }

private Q_SLOTS:
    void init() {
        f.setUp();
        checks = 0;
        answer = minutes(0);
        answerStandbyChecks();
        f.processEvents(); // the engine becomes ready: the check starts now
    }
    void cleanup() {
        f.tearDown();
        standbyTimeout = 15;
    }

    void methodHandler_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("SetCalling") << "SetCalling" << QVariant(QStringLiteral("marvikcall://0101234"))
                                    << int(MethodReply::Kind::Success) << "";
        QTest::newRow("SetCalling, empty")
            << "SetCalling" << QVariant() << int(MethodReply::Kind::Success) << "";
        QTest::newRow("other case") << "setCalling" << QVariant(QStringLiteral("x"))
                                    << int(MethodReply::Kind::Error) << "method not defined";
        QTest::newRow("a host request name")
            << "getStandbyCheck" << QVariant() << int(MethodReply::Kind::Error) << "method not defined";
        QTest::newRow("empty name") << "" << QVariant() << int(MethodReply::Kind::Error)
                                    << "method not defined";
    }
    // On the channel the engine took over when it became ready.
    void methodHandler() {
        QFETCH(QString, method);
        QFETCH(QVariant, argument);
        std::optional<MethodReply> reply;
        QObject context;
        const QStringList before = f.neighbourLog;
        f.hostEnd->invokeMethod(method, argument, &context, [&reply](const MethodReply &r) { reply = r; });
        QTRY_VERIFY(reply.has_value());
        QCOMPARE(int(reply->kind), fetched<int>("kind"));
        QVERIFY(reply->value.isNull());
        QCOMPARE(reply->errorMessage, fetched<QString>("message"));
        // Nothing else happens.
        QCOMPARE(f.neighbourLog, before);
        QCOMPARE(f.navigator->depth(), 1);
        QVERIFY(f.agent()->log.isEmpty());
    }

    void standbyCheck_data() {
        QTest::addColumn<int>("standby");
        QTest::addColumn<HostAnswer>("idle");
        QTest::addColumn<bool>("listeningBefore");
        QTest::addColumn<bool>("userId");
        QTest::addColumn<bool>("listeningAfter");
        QTest::addColumn<QStringList>("agent");
        const QStringList untouched;
        const QStringList stopped{QStringLiteral("unregister"), QStringLiteral("stop")};
        const QStringList started{QStringLiteral("start")};
        const HostAnswer error{HostAnswer::Kind::Error, {}};
        const HostAnswer none{HostAnswer::Kind::NotImplemented, {}};
        QTest::newRow("idle below") << 5 << minutes(4) << true << true << true << untouched;
        QTest::newRow("idle at the minutes") << 5 << minutes(5) << true << true << false << stopped;
        QTest::newRow("idle above") << 15 << minutes(40) << true << true << false << stopped;
        QTest::newRow("standby 0") << 0 << minutes(1000) << true << true << true << untouched;
        QTest::newRow("standby negative") << -1 << minutes(1000) << true << true << true << untouched;
        QTest::newRow("back: listens again") << 5 << minutes(0) << false << true << true << started;
        QTest::newRow("standby 0, not listening: listens")
            << 0 << minutes(99) << false << true << true << started;
        QTest::newRow("still idle: stays off") << 5 << minutes(7) << false << true << false << untouched;
        QTest::newRow("no user id") << 5 << minutes(0) << false << false << false << untouched;
        QTest::newRow("failed reply") << 5 << error << true << true << true << untouched;
        QTest::newRow("no handler on the host") << 5 << none << true << true << true << untouched;
        QTest::newRow("not decimal") << 5 << HostAnswer{HostAnswer::Kind::Minutes, QStringLiteral("7분")}
                                     << true << true << true << untouched;
        QTest::newRow("empty text") << 5 << HostAnswer{HostAnswer::Kind::Minutes, QString()} << true << true
                                    << true << untouched;
        QTest::newRow("a number, not text")
            << 5 << HostAnswer{HostAnswer::Kind::Minutes, 9} << true << true << true << untouched;
        QTest::newRow("failed reply while off") << 5 << error << false << true << false << untouched;
    }
    void standbyCheck() {
        QFETCH(int, standby);
        QFETCH(bool, listeningBefore);
        f.listen();
        if (!listeningBefore) {
            f.engine()->closeListen();
            f.agent()->log.clear();
        }
        if (!fetched<bool>("userId"))
            f.preference->setUserId(QString());
        QFETCH(HostAnswer, idle);
        answer = idle;
        standbyTimeout = standby;
        const int raisesBefore = f.raiseRequests();

        // Nothing is asked before the 10 s since the engine became ready are up.
        f.clock->clock.advance(StandbyWatch::standbyCheckMs - f.clock->clock.monotonicMs() - 1);
        f.processEvents();
        QCOMPARE(checks, 0);
        f.clock->clock.advance(1);
        f.processEvents();
        QCOMPARE(checks, 1);
        f.clock->clock.advance(200); // a start waits 200 ms
        QCOMPARE(f.engine()->listening(), fetched<bool>("listeningAfter"));
        QCOMPARE(f.agent()->log, fetched<QStringList>("agent"));
        // An idle stop raises nothing.
        QCOMPARE(f.raiseRequests(), raisesBefore);
        QCOMPARE(f.focusCount(), 0);
    }

    // Away and back over several checks; the timer never stops, and a changed standbyTimeout counts
    // at the next check.
    void listeningFollowsPresence() {
        f.listen();
        standbyTimeout = 5;
        const QList<int> idleMinutes{0, 3, 5, 6, 0, 2};
        QList<bool> states;
        for (int idle : idleMinutes) {
            answer = minutes(idle);
            tick();
            f.clock->clock.advance(200);
            states << f.engine()->listening();
        }
        QCOMPARE(states, (QList<bool>{true, true, false, false, true, true}));
        standbyTimeout = 2;
        tick();
        QVERIFY(!f.engine()->listening());
        QCOMPARE(checks, idleMinutes.size() + 1);
    }

    // An idle stop during a call ends its state and closes the call screens without raising.
    void idleStopDuringACall() {
        ringingCallScreen();
        const int raises = f.raiseRequests();
        const int focus = f.focusCount();
        standbyTimeout = 5;
        answer = minutes(5);
        tick();
        QCOMPARE(f.navigator->depth(), 1);
        QVERIFY(!f.engine()->currentCall());
        QCOMPARE(f.raiseRequests(), raises);
        QCOMPARE(f.focusCount(), focus);
    }

    // The engine seeds standbyTimeout once it is ready, from the PC options.
    void readySeedsTheStandbyMinutes() {
        f.tearDown();
        standbyTimeout = -7;
        f.setUp();
        QCOMPARE(standbyTimeout, -7);
        f.processEvents();
        QCOMPARE(standbyTimeout, 15);
    }

    void newMessage_data() {
        QTest::addColumn<bool>("sound");
        QTest::newRow("receive_sound on") << true;
        QTest::newRow("receive_sound off") << false;
    }
    void newMessage() {
        QFETCH(bool, sound);
        f.preference->setReceiveSound(sound);
        f.listen();
        f.notifier->canShow = true;
        const QString play = QStringLiteral("setSource ") + NewMessageNotices::messageSoundUrl();
        // Two in a row: one count is asked, the second waits for it; the notice follows the count.
        for (int i = 0; i < 2; ++i)
            f.agent()->emitMessage({QStringLiteral("0101234"), QStringLiteral("안녕")});
        QCOMPARE(f.server->unreadRequests, 1);
        QVERIFY(f.notifier->shown.isEmpty());
        f.server->answerUnread(3);
        QCOMPARE(f.notifier->shown.size(), 1);
        const auto &notice = f.notifier->shown.first();
        QCOMPARE(notice.id, QStringLiteral("New Message"));
        QCOMPARE(notice.title, QStringLiteral("MARVIK"));
        QCOMPARE(notice.text, QStringLiteral("새로운 메시지가 도착했습니다.\n읽지 않은 메시지 3건"));
        QVERIFY(QFileInfo(notice.imagePath).isAbsolute());
        QVERIFY(notice.imagePath.endsWith(QStringLiteral("/assets/icons/ic_launcher.png")));
        QVERIFY(notice.payload.isEmpty());
        QCOMPARE(f.message()->calls.count(play), sound ? 1 : 0);
        QCOMPARE(f.message()->calls.count(QStringLiteral("play")), sound ? 1 : 0);
        QVERIFY(!f.message()->isLooping());
        QVERIFY(!f.ring()->calls.contains(QStringLiteral("play")));

        // The waiting count goes after the spacing; its answer is held inside the notice window.
        f.clock->clock.advance(NewMessageNotices::countSpacingMs);
        QCOMPARE(f.server->unreadRequests, 2);
        f.server->answerUnread(4);
        QCOMPARE(f.notifier->shown.size(), 1);
        QCOMPARE(f.server->listReloads, 0);
        f.clock->clock.advance(NewMessageNotices::countSpacingMs);
        QCOMPARE(f.server->listReloads, 1);

        // Once the window has passed, the next message has its own notice and sound.
        f.clock->clock.advance(NewMessageNotices::noticeWindowMs);
        f.agent()->emitMessage({QStringLiteral("0101234"), QStringLiteral("또")});
        f.server->answerUnread(0);
        QCOMPARE(f.notifier->shown.size(), 2);
        QCOMPARE(f.notifier->shown.last().text, QStringLiteral("새로운 메시지가 도착했습니다."));
        QCOMPARE(f.message()->calls.count(QStringLiteral("play")), sound ? 2 : 0);
        f.clock->clock.advance(NewMessageNotices::countSpacingMs);
        QCOMPARE(f.server->listReloads, 1); // nothing unread: no reload
    }

    // A notice that cannot show, and a count that fails, still leave the sound.
    void failingNoticeIsIgnored() {
        f.listen();
        f.notifier->canShow = false;
        f.agent()->emitMessage({QStringLiteral("0101234"), QString()});
        QCOMPARE(f.server->unreadRequests, 1);
        f.server->answerUnread(std::nullopt);
        QCOMPARE(f.message()->calls.count(QStringLiteral("play")), 1);
    }

    // The click: 1 s later the home screen alone on the stack (also over a call screen), then the raise.
    void noticeClick() {
        ringingCallScreen();
        f.agent()->emitMessage({QStringLiteral("0101234"), QString()});
        f.server->answerUnread(1);
        const int raises = f.raiseRequests();
        const int focus = f.focusCount();
        QVERIFY(f.notifier->clickLast());
        f.clock->clock.advance(NewMessageNotices::noticeClickDelayMs - 1);
        f.processEvents();
        QCOMPARE(f.raiseRequests(), raises);
        QVERIFY(f.navigator->depth() > 1);
        f.clock->clock.advance(1);
        f.processEvents();
        QCOMPARE(f.navigator->depth(), 1);
        QCOMPARE(f.navigator->topPage()->objectName(), QStringLiteral("home"));
        QCOMPARE(f.raiseRequests(), raises + 1);
        QCOMPARE(f.focusCount(), focus + 1);
    }
};

QTEST_MAIN(TstPcStandby)
#include "tst_pc_standby.moc"
