#include "engine_fixture.h"

#include "controller/softphone/dial_controller.h"
#include "core/get.h"
#include "ui/custom/custom_text.h"

#include <QTest>

using Kind = SoftphoneCallEventKind;

// Second calls beside the current one, on the scripted agent: none of them touches the current
// call or its screen; the caller lookup survives the reconnect-and-retry of an outgoing call.
class TstMendsCalls : public QObject {
    Q_OBJECT
private:
    EngineFixture f;

    ScriptedCall *incoming(const QString &user, SoftphoneControl control = SoftphoneControl::None) {
        ScriptedCall *call = f.agent()->newCall(user, control);
        f.agent()->emitState(call, Kind::Initiated);
        f.processEvents();
        return call;
    }
    ScriptedCall *outgoing(const QString &number) {
        ScriptedCall *call = f.agent()->newCall(number, SoftphoneControl::None, true);
        f.agent()->emitState(call, Kind::Initiated);
        return call;
    }
    QString topPageName() const { return f.navigator->topPage()->objectName(); }
    // Dials out and waits for the agent's call request.
    void dial(const QString &number) {
        f.engine()->call(number);
        QTRY_VERIFY(f.agent()->log.contains(QStringLiteral("call ") + number));
    }

private Q_SLOTS:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // Which call is current at the moment another call ends.
    void otherCallEndLeavesTheCurrentCall_data() {
        QTest::addColumn<int>("ending");
        QTest::addColumn<bool>("connected");
        QTest::newRow("failed, ringing") << int(Kind::Failed) << false;
        QTest::newRow("ended, in call") << int(Kind::Ended) << true;
        QTest::newRow("none, in call") << int(Kind::None) << true;
    }
    void otherCallEndLeavesTheCurrentCall() {
        QFETCH(int, ending);
        QFETCH(bool, connected);
        f.listen();
        ScriptedCall *current = incoming(QStringLiteral("01011110000"));
        if (connected) {
            f.agent()->emitState(current, Kind::Accepted);
            f.agent()->emitState(current, Kind::Confirmed);
        }
        const int depth = f.navigator->depth();
        const QString top = topPageName();
        ScriptedCall *stray = f.agent()->newCall(QStringLiteral("01033330000"));
        f.agent()->emitState(stray, Kind(ending));
        f.processEvents();
        QCOMPARE(f.engine()->currentCall(), current);
        QCOMPARE(f.navigator->depth(), depth);
        QCOMPARE(topPageName(), top);
        QCOMPARE(f.engine()->callConnected(), connected);
        QCOMPARE(f.engine()->remoteNumber(), QStringLiteral("01011110000"));
    }

    // The anonymous caller rings without a screen; dialling out ends that call with 480 first,
    // and its later end never closes the outgoing call's screen.
    void dialOutEndsTheHiddenIncomingCall() {
        f.listen();
        ScriptedCall *hidden = incoming(QStringLiteral("anonymous"));
        QCOMPARE(f.navigator->depth(), 1);
        QCOMPARE(f.engine()->currentCall(), hidden);
        dial(QStringLiteral("01055556666"));
        QCOMPARE(f.agent()->log.first(), QStringLiteral("hangup 480 -> 480"));
        QCOMPARE(f.agent()->log.count(QStringLiteral("hangup 480 -> 480")), 1);
        // The hidden call's end may come before or after the outgoing call's first event.
        f.agent()->emitState(hidden, Kind::Failed);
        ScriptedCall *out = outgoing(QStringLiteral("01055556666"));
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallingPage"));
        f.agent()->emitState(hidden, Kind::Ended);
        f.processEvents();
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallingPage"));
        QCOMPARE(f.engine()->currentCall(), out);
        QCOMPARE(f.engine()->callDirection(), std::optional(SoftphoneCallType::send));
        f.agent()->emitState(out, Kind::Failed);
        QCOMPARE(f.navigator->depth(), 1);
    }

    // While the microphone opens for an outgoing call, an arriving call is refused busy.
    void inviteDuringTheMicrophoneCheckIsBusy() {
        f.listen();
        f.engine()->call(QStringLiteral("01055556666"));
        QCOMPARE(f.agent()->log, QStringList{QStringLiteral("openMicrophone")});
        ScriptedCall *arriving = f.agent()->newCall(QStringLiteral("01077778888"));
        f.agent()->emitState(arriving, Kind::Initiated);
        QCOMPARE(f.agent()->log,
                 QStringList({QStringLiteral("openMicrophone"), QStringLiteral("hangup 486 -> 486")}));
        // Only the outgoing call's own screen: the refused call opened none.
        QCOMPARE(f.navigator->depth(), 2);
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallingPage"));
        QVERIFY(f.ring()->calls.isEmpty());
        QTRY_VERIFY(f.agent()->log.contains(QStringLiteral("call 01055556666")));
        f.agent()->emitState(arriving, Kind::Failed);
        ScriptedCall *out = outgoing(QStringLiteral("01055556666"));
        QCOMPARE(f.engine()->currentCall(), out);
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallingPage"));
    }

    // A visible ringing call is not "hidden": but it is unanswered, so dialling out from under it
    // (the history's call button) ends it the same way and leaves no incoming screen behind.
    void dialOutWhileAnIncomingCallRingsEndsIt() {
        f.listen();
        ScriptedCall *ringing = incoming(QStringLiteral("01011110000"));
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallInputPage"));
        dial(QStringLiteral("01055556666"));
        QCOMPARE(f.agent()->log.first(), QStringLiteral("hangup 480 -> 480"));
        // The incoming screen is gone; the outgoing call's screen answers the press.
        QCOMPARE(f.navigator->depth(), 2);
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallingPage"));
        QCOMPARE(f.ring()->calls.last(), QStringLiteral("stop"));
        f.agent()->emitState(ringing, Kind::Failed);
        QCOMPARE(f.engine()->callDirection(), std::optional(SoftphoneCallType::send));
    }

    // After the reconnect and the one retry, the calling screen shows the contact's name.
    void retriedCallKeepsItsCallerLookup() {
        f.listen();
        f.agent()->callAnswers = {false, true};
        dial(QStringLiteral("01055556666"));
        f.clock->clock.advance(1000);
        QCOMPARE(f.agent()->log.count(QStringLiteral("call 01055556666")), 2);
        marvik::data::ContactMobile contact;
        contact.contactSeq = 42;
        contact.contactName = QStringLiteral("박선생");
        // The first lookup belongs to the attempt the reconnect cleaned up; the second one counts.
        QCOMPARE(f.server->lookups.size(), 2);
        while (!f.server->lookups.isEmpty())
            f.server->answerLookup(contact);
        outgoing(QStringLiteral("01055556666"));
        QCOMPARE(f.engine()->callerContactSeq(), 42);
        QCOMPARE(f.engine()->callerName(), QStringLiteral("박선생"));
        const auto *name = f.navigator->topPage()->findChild<CustomText *>(QStringLiteral("callName"));
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("박선생"));
    }
};

QTEST_MAIN(TstMendsCalls)
#include "tst_mends_calls.moc"
