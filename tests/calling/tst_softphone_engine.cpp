/*
 * Drives the softphone controller against a scripted user agent, so registrations, call events and
 * refused calls can be produced at will without a network. A case usually brings the engine up
 * with listen(), feeds it events and compares what came out: the agent's log, the open screens,
 * the ring player's calls, the server's lookups and the neighbours' log. The engine's fixed delays
 * are passed by advancing the fixture's clock, while QTRY macros and processEvents let work queued
 * in the real event loop finish. The fixture is set up and torn down around each case, data rows
 * included.
 */
#include "engine_fixture.h"

#include "controller/softphone/dial_controller.h"
#include "controller/softphone/incoming_ring.h"
#include "controller/softphone/new_message_notices.h"
#include "core/get.h"
#include "network/data/softphone.h"
#include "ui/softphone/softphone_call_input_page.h"
#include "ui/softphone/softphone_calling_page.h"
#include "util/logger.h"

#include <QSignalSpy>
#include <QTest>

using Kind = SoftphoneCallEventKind;

// The calling engine on a scripted user agent: account set-up, listening, the call-state table,
// the hang-up rule, the clock and the reconnect.
class TstSoftphoneEngine : public QObject {
    Q_OBJECT
private:
    EngineFixture f;

    // Brings a call in as far as its first event and hands back the call for later ones. Events
    // are processed before it returns, so with a shown window the screen's first paint, the ring
    // and the window raise are already over. A case that looks at the moment before that has to
    // emit Initiated itself.
    ScriptedCall *incoming(const QString &user = QStringLiteral("01099998888"),
                           SoftphoneControl control = SoftphoneControl::None) {
        ScriptedCall *call = f.agent()->newCall(user, control);
        f.agent()->emitState(call, Kind::Initiated);
        f.processEvents();
        return call;
    }
    QString topPageName() const { return f.navigator->topPage()->objectName(); }

private Q_SLOTS:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void constructionStartsNothing() {
        SoftphoneController *e = f.engine();
        QCOMPARE(e->currentTab, 2);
        QCOMPARE(e->elapsed(), QStringLiteral("00:00"));
        QCOMPARE(e->callerPictureUrl(),
                 QStringLiteral("https://web.example.test/web/pc/img/callprofile.png"));
        QCOMPARE(e->wsExtraHeaders.value(QStringLiteral("Origin")), QStringLiteral("softphone.example.test"));
        QCOMPARE(e->wsExtraHeaders.value(QStringLiteral("Host")),
                 QStringLiteral("softphone.example.test:15568"));
        QCOMPARE(e->wsExtraHeaders.size(), 2);
        QCOMPARE(e->cancelOptions.value(QStringLiteral("status_code")), 200);
        QCOMPARE(e->declineOptions.value(QStringLiteral("status_code")), 603);
        QVERIFY(!e->listening());
        QVERIFY(Get::existing<DialController>());
        QCOMPARE(f.players.created.size(), 2);
        // Five seconds is far past the 200 ms start delay, so a start armed by the constructor
        // would show up in the log.
        f.clock->clock.advance(5000);
        QVERIFY(f.agent()->log.isEmpty());
        QVERIFY(!f.agent()->hasListener(e));
    }

    // The number column is what the engine holds afterwards. The number is taken over before the
    // addresses are looked at, so an account without wss_url or sip_uri stops with the number
    // already set, while one without a number leaves it empty.
    void initSoftphone_data() {
        QTest::addColumn<QStringList>("dropped"); // keys left out of the account
        QTest::addColumn<bool>("listens");
        QTest::addColumn<QString>("number");
        QTest::newRow("full account") << QStringList() << true << "07070001234";
        QTest::newRow("no number") << QStringList{QStringLiteral("softphone_number")} << false << "";
        QTest::newRow("no address: stops at it")
            << QStringList{QStringLiteral("wss_url")} << false << "07070001234";
        QTest::newRow("no domain") << QStringList{QStringLiteral("sip_uri")} << false << "07070001234";
    }
    void initSoftphone() {
        QFETCH(QStringList, dropped);
        QFETCH(bool, listens);
        QFETCH(QString, number);
        SoftphoneAccount account = EngineFixture::account();
        for (const QString &key : dropped)
            account.remove(key);
        // Forced to true so that the check below proves that initSoftphone itself clears the flag,
        // even for an account it then refuses.
        f.engine()->registered.set(true);
        // Read before the set-up, because an account without a number must leave the saved one
        // exactly as it was.
        const std::optional<SoftphoneAccount> before = SoftphoneSignIn::savedAccount();
        f.engine()->initSoftphone(account);
        QVERIFY(!f.engine()->registered());
        QCOMPARE(f.engine()->listening(), listens);
        QCOMPARE(f.engine()->sipNumber(), number);
        // Kept for the reconnect once a number is there, even when the set-up stops later.
        QCOMPARE(SoftphoneSignIn::savedAccount(), number.isEmpty() ? before : std::optional(account));
        if (listens) {
            QCOMPARE(f.engine()->wssUrl(), QStringLiteral("wss://sip.example.test:7443/ws"));
            QCOMPARE(f.engine()->sipDomain(), QStringLiteral("sip.example.test"));
            QCOMPARE(Get::existing<DialController>()->imageUrl(),
                     QStringLiteral("https://web.example.test/web/pc/img/callprofile.png"));
            QCOMPARE(Get::existing<DialController>()->infoLine1(), QStringLiteral(" "));
        }
        // Listening reads true at once; the agent starts only 200 ms later.
        f.clock->clock.advance(199);
        QVERIFY(f.agent()->log.isEmpty());
        // The two steps pin the delay at 200 ms: nothing at 199, then the start and the listener
        // one millisecond later. A row that does not listen has to stay silent past that point
        // too.
        f.clock->clock.advance(1);
        QCOMPARE(f.agent()->log, listens ? QStringList{QStringLiteral("start")} : QStringList());
        QCOMPARE(f.agent()->hasListener(f.engine()), listens);
    }

    // The account arrives as JSON text from the preference store, under the same keys as an
    // account given directly, and must lead to the same listening state.
    void storedAccountSetsUpTheEngine() {
        f.preference->setSoftPhoneData(QStringLiteral(
            "{\"uuid\":\"u-1\",\"softphone_number\":\"07070009999\",\"softphone_password\":\"pw\","
            "\"wss_url\":\"wss://a.test/ws\",\"sip_uri\":\"a.test\"}"));
        f.engine()->initSoftphoneFromStore();
        QVERIFY(f.engine()->listening());
        QCOMPARE(f.engine()->sipNumber(), QStringLiteral("07070009999"));
        QCOMPARE(f.engine()->sipPassword(), QStringLiteral("pw"));
        QCOMPARE(f.engine()->sipDomain(), QStringLiteral("a.test"));
    }

    void accountFromTheSignInRecord() {
        marvik::data::Softphone record;
        record.softphone_number = QStringLiteral("07070001234");
        record.softphone_password = QStringLiteral("pw");
        record.wss_url = QStringLiteral("wss://a.test/ws");
        // Fields that were filled in become keys. sip_uri was left unset in the record, so it is
        // absent from the account rather than present and empty.
        const SoftphoneAccount account = SoftphoneSignIn::accountFromRecord(record);
        QCOMPARE(account.keys(),
                 QStringList({QStringLiteral("softphone_number"), QStringLiteral("softphone_password"),
                              QStringLiteral("wss_url")}));
        // The record without "sip_uri" stops the set-up there: no listening.
        f.engine()->initSoftphone(account);
        QVERIFY(!f.engine()->listening());
    }

    // The key is present here with an empty text, unlike the "no number" row above, where it is
    // missing. It is refused before the number is replaced, so the running number, the listening
    // state and the saved copy survive.
    void emptyNumberKeepsTheRunningAccount() {
        f.listen();
        SoftphoneAccount empty = EngineFixture::account();
        empty[QStringLiteral("softphone_number")] = QString();
        f.engine()->initSoftphone(empty);
        QVERIFY(f.engine()->listening());
        QCOMPARE(f.engine()->sipNumber(), QStringLiteral("07070001234"));
        QCOMPARE(SoftphoneSignIn::savedAccount()->value(QStringLiteral("softphone_number")),
                 QStringLiteral("07070001234"));
    }

    void agentSettingsAndSignInLog_data() {
        QTest::addColumn<QString>("sendNumber");
        QTest::addColumn<QString>("displayName");
        // The display name is two numbers joined by "!". The one in front is the sender number
        // from the preferences; when that is empty, the number behind the "!" stands on both
        // sides.
        QTest::newRow("base sender number") << "0212345678"
                                            << "0212345678!01011112222";
        QTest::newRow("no sender number") << ""
                                          << "01011112222!01011112222";
    }
    void agentSettingsAndSignInLog() {
        QFETCH(QString, sendNumber);
        QFETCH(QString, displayName);
        f.preference->setSendNumber(sendNumber);
        f.engine()->initSoftphone(EngineFixture::account());
        f.clock->clock.advance(200);
        // Ends the case here if the agent was never given settings, before the next line
        // dereferences them.
        QVERIFY(f.agent()->settings);
        const SoftphoneAgentSettings s = *f.agent()->settings;
        QCOMPARE(s.webSocketUrl, QStringLiteral("wss://sip.example.test:7443/ws"));
        QCOMPARE(s.extraHeaders.value(QStringLiteral("Host")),
                 QStringLiteral("softphone.example.test:15568"));
        QCOMPARE(s.webSocketUserAgent, QStringLiteral("marvik"));
        QCOMPARE(s.uri, QStringLiteral("07070001234@sip.example.test"));
        QCOMPARE(s.authorizationUser, QStringLiteral("07070001234"));
        QCOMPARE(s.password, QStringLiteral("s3cret-Pw"));
        QCOMPARE(s.displayName, displayName);
        QCOMPARE(s.userAgent, QStringLiteral("marvik SIP Client v1.0.1"));
        QCOMPARE(s.iceServers, QStringList({QStringLiteral("stun:stun-a.example.test:19302"),
                                            QStringLiteral("stun:stun-b.example.test:19302")}));

        QCOMPARE(f.server->logs.size(), 1);
        const QStringList sent = f.server->logs.first();
        // value() gives an empty string for a missing entry, so a log request with too few parts
        // fails the comparison instead of reading past the list.
        QCOMPARE(sent.value(0), QStringLiteral("Bearer tok-123"));
        QCOMPARE(sent.value(1), QStringLiteral("teacher01"));
        QCOMPARE(
            sent.value(2),
            QStringLiteral("softphone handleSignIn :: platform = WINDOWS, webSocketUrl = "
                           "wss://sip.example.test:7443/ws, extraHeaders = {Origin: softphone.example.test, "
                           "Host: softphone.example.test:15568}, uri = 07070001234@sip.example.test, "
                           "authorizationUser = 07070001234, displayName = ") +
                displayName +
                QStringLiteral(", userAgent = marvik SIP Client v1.0.1, dtmfMode = DtmfMode.RFC2833"));
        // The message repeats much of what the settings hold, and it is sent to the server. The
        // password is therefore looked for separately, anywhere in the text.
        QVERIFY(!sent.value(2).contains(QStringLiteral("s3cret-Pw")));
    }

    void startWithoutAccountIsRefused() {
        QStringList console;
        setConsoleSink([&console](const QString &line) { console << line; });
        f.engine()->startListen(); // as the idle check does before any account was set up
        f.clock->clock.advance(200);
        // The sink is taken off before the first check: a failing check returns at once and would
        // leave the sink with a reference to a console list that no longer exists.
        setConsoleSink({});
        QVERIFY(!f.agent()->log.contains(QStringLiteral("start")));
        QVERIFY(f.server->logs.isEmpty());
        QVERIFY(console.join(QLatin1Char('\n')).contains(QStringLiteral("no SIP account")));
    }

    void startingTwiceKeepsOneListener() {
        f.listen();
        // The engine is already listening at this point, and the full start delay is passed again,
        // so a second start would have had time to reach the log.
        f.engine()->startListen();
        f.clock->clock.advance(200);
        QCOMPARE(f.agent()->log, QStringList{QStringLiteral("start")});
        // A listener registered twice would receive the message twice and emit the signal twice,
        // which the agent's log alone would not reveal.
        QSignalSpy messages(f.engine(), &SoftphoneController::newMessageArrived);
        f.agent()->emitMessage({QStringLiteral("0101"), QStringLiteral("hi")});
        QCOMPARE(messages.size(), 1);
    }

    void registrationFollowsTheAgent() {
        f.listen();
        f.agent()->emitRegistration(SoftphoneRegistrationState::Registered);
        QVERIFY(f.engine()->registered());
        // The failure follows a good registration so that the flag is seen to fall, not merely to
        // stay false.
        f.agent()->emitRegistration(SoftphoneRegistrationState::RegistrationFailed);
        QVERIFY(!f.engine()->registered());
        QVERIFY(f.navigator->dialogCount() == 0); // a failed registration shows nothing
    }

    void closeListenBeforeTheStartCancelsIt() {
        f.engine()->initSoftphone(EngineFixture::account());
        // Halfway through the 200 ms delay. closeListen has to withdraw the pending start, and the
        // second that follows gives a forgotten one ample time to fire.
        f.clock->clock.advance(100);
        f.engine()->closeListen();
        f.clock->clock.advance(1000);
        QVERIFY(!f.agent()->log.contains(QStringLiteral("start")));
        QVERIFY(!f.agent()->hasListener(f.engine()));
    }

    // Closing down during a call is quieter than a hang-up: the screens, the current call and the
    // ring go away, but the window is not raised as it is when a call ends normally.
    void closeListenDuringACallClosesScreensWithoutRaising() {
        f.listen();
        ScriptedCall *call = incoming();
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallInputPage"));
        // Lets a raise or focus request still queued from the ringing arrive before the counters
        // are read; otherwise it would be put down to closeListen.
        f.processEvents();
        const int raises = f.raiseRequests();
        const int focuses = f.focusCount();
        f.engine()->closeListen();
        f.processEvents();
        QCOMPARE(f.agent()->log, QStringList({QStringLiteral("unregister"), QStringLiteral("stop")}));
        QCOMPARE(f.navigator->depth(), 1);
        QVERIFY(!f.engine()->listening());
        QVERIFY(!f.engine()->currentCall());
        QCOMPARE(f.raiseRequests(), raises);
        QCOMPARE(f.focusCount(), focuses);
        QCOMPARE(f.ring()->calls.last(), QStringLiteral("stop"));
        // No longer a listener: the agent's last events do not reach the engine.
        f.agent()->emitState(call, Kind::Failed);
        // The history reload follows a call's clean-up by two seconds, so three seconds without
        // one show that neither closeListen nor the late event asked for it.
        f.clock->clock.advance(3000);
        QVERIFY(!f.neighbourLog.contains(QStringLiteral("reloadCallHistory")));
    }

    void incomingCallRingsRaisesAndLooksUp_data() {
        QTest::addColumn<bool>("sound");
        QTest::newRow("incoming sound on") << true;
        QTest::newRow("incoming sound off") << false;
    }
    void incomingCallRingsRaisesAndLooksUp() {
        QFETCH(bool, sound);
        // The preference governs the ring alone. With the sound off, the screen, the window raise
        // and the lookup are still expected, and the player gets no calls at all.
        f.preference->setReceiveSound(sound);
        f.listen();
        incoming(QStringLiteral("01099998888"));
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallInputPage"));
        QCOMPARE(f.engine()->remoteNumber(), QStringLiteral("01099998888"));
        QCOMPARE(Get::existing<DialController>()->number(), QStringLiteral("01099998888"));
        QCOMPARE(f.raiseRequests(), 1);
        QCOMPARE(f.focusCount(), 1);
        QCOMPARE(f.server->lookups.size(), 1);
        QCOMPARE(f.server->lookups.first().number, QStringLiteral("01099998888"));
        // The order counts as well: the source and the loop mode have to be in place before
        // playing starts.
        const QStringList ring{
            QStringLiteral("setSource https://web.example.test/web/pc/wav/face_talk_wait_0.wav"),
            QStringLiteral("loop on"), QStringLiteral("play")};
        QCOMPARE(f.ring()->calls, sound ? ring : QStringList());

        marvik::data::ContactMobile contact;
        contact.contactSeq = 42;
        contact.contactName = QStringLiteral("김민수");
        contact.contactNickname = QStringLiteral("민수 아버지");
        contact.groupSectionName = QStringLiteral("3학년 2반");
        // The lookup is answered by hand, so everything checked above holds while the caller's
        // details are still unknown. The screen and the ring do not wait for the server.
        f.server->answerLookup(contact);
        QCOMPARE(f.engine()->callerContactSeq(), 42);
        QCOMPARE(f.engine()->callerName(), QStringLiteral("김민수"));
        QCOMPARE(f.engine()->callerNickname(), QStringLiteral("민수 아버지"));
        QCOMPARE(f.engine()->callerGroupSectionName(), QStringLiteral("3학년 2반"));
    }

    // The ring and the prepared answer wait for the first paint, with a time limit as the second
    // way in. A hidden window does not paint, so without the limit such a call would stay silent.
    void ringAndPreparedAnswerFollowTheScreensFirstPaint_data() {
        QTest::addColumn<bool>("windowShown");
        QTest::newRow("window shown: after the first paint") << true;
        QTest::newRow("window hidden: at the latest") << false;
    }
    void ringAndPreparedAnswerFollowTheScreensFirstPaint() {
        QFETCH(bool, windowShown);
        if (!windowShown)
            f.navigator->hide();
        f.listen();
        ScriptedCall *call = f.agent()->newCall(QStringLiteral("01099998888"));
        f.agent()->emitState(call, Kind::Initiated);
        // The screen is there at once; its ring and the answer's media wait for it to be drawn.
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallInputPage"));
        QVERIFY(f.ring()->calls.isEmpty());
        QVERIFY(f.agent()->prepared.isEmpty());
        if (windowShown)
            f.processEvents();
        // Index 2 is "play", after the source and the loop mode. value() yields an empty string
        // while the list is shorter, so polling early does no harm.
        QTRY_COMPARE(f.ring()->calls.value(2), QStringLiteral("play"));
        QCOMPARE(f.agent()->prepared, QStringList{QStringLiteral("01099998888")});
        QCOMPARE(f.ring()->calls.count(QStringLiteral("play")), 1);
    }

    // Either event has to cancel the ring that is still waiting for the screen, or a call already
    // lost or answered would begin to ring.
    void callGoneBeforeItsScreenIsDrawnNeverRings_data() {
        QTest::addColumn<int>("event");
        QTest::newRow("the caller gives up") << int(Kind::Failed);
        QTest::newRow("answered elsewhere") << int(Kind::Accepted);
    }
    void callGoneBeforeItsScreenIsDrawnNeverRings() {
        QFETCH(int, event);
        f.navigator->hide(); // nothing paints: only the latest start is left
        f.listen();
        ScriptedCall *call = f.agent()->newCall(QStringLiteral("01099998888"));
        f.agent()->emitState(call, Kind::Initiated);
        f.agent()->emitState(call, Kind(event));
        // This wait is in real time, not on the fixture's clock. It goes 100 ms past the limit, so
        // a start that was not cancelled would have fired by then.
        QTest::qWait(IncomingRing::ringLatestMs + 100);
        f.processEvents();
        QCOMPARE(f.ring()->calls.count(QStringLiteral("play")), 0);
        QVERIFY(f.agent()->prepared.isEmpty());
    }

    void anonymousCallerOpensNothing() {
        f.listen();
        ScriptedCall *call = incoming(QStringLiteral("anonymous"));
        QCOMPARE(f.navigator->depth(), 1);
        QVERIFY(f.ring()->calls.isEmpty());
        QVERIFY(f.server->lookups.isEmpty());
        QCOMPARE(f.raiseRequests(), 0);
        QCOMPARE(Get::existing<DialController>()->number(), QStringLiteral("anonymous"));
        // The caller gives up: the clean-up still raises the window and reloads the history.
        f.agent()->emitState(call, Kind::Failed);
        f.processEvents();
        QCOMPARE(f.raiseRequests(), 1);
        // Pins the delay of the reload: at 1999 ms the neighbour has heard nothing, at 2000 ms it
        // is told once.
        f.clock->clock.advance(1999);
        QVERIFY(f.neighbourLog.isEmpty());
        f.clock->clock.advance(1);
        QCOMPARE(f.neighbourLog, QStringList{QStringLiteral("reloadCallHistory")});
    }

    // A call marked SoftphoneNoRing is turned away in two steps. The first event leads to nothing
    // but the lookup, and the hang-up waits for Progress, which is why the log is checked for
    // emptiness between the two.
    void silentCallIsRejectedAtProgress() {
        f.listen();
        ScriptedCall *call = incoming(QStringLiteral("01099998888"), SoftphoneControl::SoftphoneNoRing);
        QCOMPARE(f.navigator->depth(), 1);
        QVERIFY(f.ring()->calls.isEmpty());
        QCOMPARE(f.raiseRequests(), 0);
        QCOMPARE(f.server->lookups.size(), 1); // the lookup still runs
        QVERIFY(f.agent()->log.isEmpty());
        f.agent()->emitState(call, Kind::Progress);
        // In these log entries the left side is the code the engine passed and the right side what
        // went out: here no code was given and 480 was sent.
        QCOMPARE(f.agent()->log, QStringList{QStringLiteral("hangup none -> 480")});
    }

    void logoutHeaderSignsOutTwoSecondsLater() {
        f.listen();
        // The extra page makes the navigator two deep before the call, so the later drop to 1
        // shows that signing out also clears screens that have nothing to do with the call.
        auto *screenAbove = new Page;
        f.navigator->push(screenAbove);
        incoming(QStringLiteral("01099998888"), SoftphoneControl::Logout);
        QCOMPARE(f.navigator->depth(), 2); // the call itself gets no screen
        QVERIFY(f.server->lookups.isEmpty());
        f.clock->clock.advance(1999);
        // The engine stays in service for the whole delay; the sign-out happens in one go at the
        // two-second mark.
        QVERIFY(f.engine()->listening());
        f.clock->clock.advance(1);
        f.processEvents();
        QVERIFY(!f.engine()->listening());
        QCOMPARE(f.agent()->log, QStringList({QStringLiteral("unregister"), QStringLiteral("stop")}));
        // The sign-out reaches beyond the engine: the stored user id is emptied and the intro page
        // is back, with the explaining popup above it.
        QVERIFY(f.preference->getUserId().isEmpty());
        QCOMPARE(f.neighbourLog, QStringList{QStringLiteral("resetIntro")});
        QCOMPARE(f.navigator->depth(), 1);
        QCOMPARE(topPageName(), QStringLiteral("intro"));
        QCOMPARE(f.topPopupMessage(),
                 QStringLiteral("다른 PC에서 로그인 되었습니다.\n로그아웃 처리 되었습니다."));
    }

    // Walks through a whole incoming call. handleAccept answers and stops the ring, Accepted puts
    // the calling screen above the incoming one, Confirmed starts the clock, and Ended takes both
    // screens away at once, from depth 3 to 1.
    void acceptOpensTheCallingScreenAboveAndEndReturns() {
        f.listen();
        ScriptedCall *call = incoming();
        f.engine()->handleAccept();
        QTRY_VERIFY(f.agent()->log.contains(QStringLiteral("answer 01099998888")));
        QCOMPARE(f.ring()->calls.last(), QStringLiteral("stop"));
        QCOMPARE(f.navigator->depth(), 2); // the calling screen opens with the accepted event
        f.agent()->emitState(call, Kind::Accepted);
        QCOMPARE(f.navigator->depth(), 3);
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallingPage"));
        QCOMPARE(f.navigator->pageAt(1)->objectName(), QStringLiteral("softphoneCallInputPage"));
        f.agent()->emitState(call, Kind::Confirmed);
        QVERIFY(f.engine()->callConnected());
        f.clock->clock.advance(3000);
        QCOMPARE(f.engine()->elapsed(), QStringLiteral("00:03"));
        // Read just before the end, so that the raise made for the ringing is not counted; the end
        // of the call must add exactly one.
        const int raises = f.raiseRequests();
        f.agent()->emitState(call, Kind::Ended, SoftphoneOriginator::Remote);
        f.processEvents();
        QCOMPARE(f.navigator->depth(), 1);
        QCOMPARE(f.raiseRequests(), raises + 1);
        QVERIFY(!f.engine()->callConnected());
        QCOMPARE(f.engine()->elapsed(), QStringLiteral("00:00"));
        QVERIFY(!f.engine()->hasCallClock());
        f.clock->clock.advance(2000);
        QCOMPARE(f.neighbourLog, QStringList{QStringLiteral("reloadCallHistory")});
    }

    void acceptWithoutMicrophoneKeepsRinging() {
        f.listen();
        incoming();
        // The microphone disappears after the ringing has begun, so it is the accept that runs
        // into it. The call has to remain answerable: the screen and the ring stay as they were.
        f.agent()->microphone = nullptr;
        f.engine()->handleAccept();
        QTRY_COMPARE(f.topPopupMessage(), QStringLiteral("마이크 장치가 감지되지 않았습니다."));
        QVERIFY(!f.agent()->log.join(QLatin1Char(',')).contains(QStringLiteral("answer")));
        // With "play" as the last entry, no stop followed it; in the accepted case the list ends
        // with "stop".
        QCOMPARE(f.ring()->calls.last(), QStringLiteral("play"));
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallInputPage"));
    }

    // Local and remote streams are both looked at. A disabled track and a missing one count alike
    // as no usable audio, and the result is a warning, not the end of the call.
    void streamWithoutEnabledAudioWarns_data() {
        QTest::addColumn<int>("originator");
        QTest::addColumn<int>("stream"); // 0 enabled, 1 disabled track, 2 no track
        QTest::addColumn<bool>("warns");
        QTest::newRow("local enabled") << int(SoftphoneOriginator::Local) << 0 << false;
        QTest::newRow("local disabled") << int(SoftphoneOriginator::Local) << 1 << true;
        QTest::newRow("remote without tracks") << int(SoftphoneOriginator::Remote) << 2 << true;
        QTest::newRow("remote enabled") << int(SoftphoneOriginator::Remote) << 0 << false;
    }
    void streamWithoutEnabledAudioWarns() {
        QFETCH(int, originator);
        QFETCH(int, stream);
        QFETCH(bool, warns);
        f.listen();
        ScriptedCall *call = incoming();
        // The order has to match the numbers in the stream column, because those are used as the
        // index.
        const marvik::media::MediaStreamPtr streams[] = {FakeStream::withAudio(), FakeStream::disabled(),
                                                         FakeStream::empty()};
        f.agent()->emitState(call, Kind::Stream, SoftphoneOriginator(originator), streams[stream]);
        QCOMPARE(f.topPopupMessage(),
                 warns ? QStringLiteral("사용할수 있는 사운드(마이크) 장치가 없습니다.\n장치 "
                                        "관리자에서 장치를 확인하세요.")
                       : QString());
        QVERIFY(f.engine()->currentCall()); // the call goes on
    }

    // In these rows the code passed depends on the clock's text and the direction. At 00:00 an
    // outgoing call passes 200 and an incoming one 603; at other readings none is passed. The
    // clock wraps after an hour, so 3600 seconds read 00:00 again and bring the codes back, while
    // 754 seconds read 12:34 (12 x 60 + 34) and pass none.
    void hangupRule_data() {
        QTest::addColumn<bool>("outgoing");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("sent");
        // What goes out depends on the state of the call instead: CANCEL for an outgoing call not
        // yet answered, 603 for an unanswered incoming one, and BYE once it is confirmed, whatever
        // code was passed.
        QTest::newRow("outgoing unanswered") << true << false << 0 << "hangup 200 -> CANCEL cause=200";
        QTest::newRow("incoming unanswered") << false << false << 0 << "hangup 603 -> 603";
        QTest::newRow("outgoing in the first second") << true << true << 0 << "hangup 200 -> BYE";
        QTest::newRow("incoming at 00:01") << false << true << 1 << "hangup none -> BYE";
        QTest::newRow("outgoing at 12:34") << true << true << 754 << "hangup none -> BYE";
        QTest::newRow("incoming at a full hour") << false << true << 3600 << "hangup 603 -> BYE";
        QTest::newRow("outgoing at a full hour") << true << true << 3600 << "hangup 200 -> BYE";
    }
    void hangupRule() {
        QFETCH(bool, outgoing);
        QFETCH(bool, confirm);
        QFETCH(int, seconds);
        QFETCH(QString, sent);
        f.listen();
        ScriptedCall *call = nullptr;
        if (outgoing) {
            f.engine()->call(QStringLiteral("01055556666"));
            // The engine must have asked the agent for the call before the script reports one. The
            // wait covers the microphone check, and the last argument of newCall marks the call as
            // outgoing.
            QTRY_VERIFY(f.agent()->log.contains(QStringLiteral("call 01055556666")));
            call = f.agent()->newCall(QStringLiteral("01055556666"), SoftphoneControl::None, true);
            f.agent()->emitState(call, Kind::Initiated);
        } else {
            call = incoming();
        }
        if (confirm) {
            f.agent()->emitState(call, Kind::Accepted);
            f.agent()->emitState(call, Kind::Confirmed);
            f.clock->clock.advance(qint64(seconds) * 1000);
        }
        // Removes the entries made while the call was set up, so that the hang-up stands alone in
        // the log. The events processed next let pending raises arrive before they are counted.
        f.agent()->log.clear();
        f.processEvents();
        const int raises = f.raiseRequests();
        f.engine()->hangup();
        f.processEvents();
        QCOMPARE(f.agent()->log, QStringList{sent});
        QCOMPARE(f.navigator->depth(), 1);
        QCOMPARE(f.raiseRequests(), raises + 1);
    }

    // With no call there is nothing to send, yet the clean-up still runs through to the window
    // raise.
    void hangupWithoutCallOnlyCleansUp() {
        f.listen();
        f.engine()->hangup();
        f.processEvents();
        QVERIFY(f.agent()->log.isEmpty());
        QCOMPARE(f.raiseRequests(), 1);
    }

    // Minutes wrap at 60 and hours are not shown: 3665 seconds are 61 minutes and 5 seconds, which
    // reads 01:05.
    void clock_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("confirmed") << 0 << "00:00";
        QTest::newRow("one second") << 1 << "00:01";
        QTest::newRow("59:59") << 3599 << "59:59";
        QTest::newRow("one hour shows 00:00") << 3600 << "00:00";
        QTest::newRow("61:05") << 3665 << "01:05";
    }
    void clock() {
        QFETCH(int, seconds);
        QFETCH(QString, shown);
        f.listen();
        ScriptedCall *call = incoming();
        // Confirmed alone starts the clock; the case leaves out Accepted to show that the time
        // does not depend on it.
        f.agent()->emitState(call, Kind::Confirmed);
        f.clock->clock.advance(qint64(seconds) * 1000);
        QCOMPARE(f.engine()->elapsed(), shown);
    }

    // The order of an outgoing call: the lookup and the calling screen come within the call
    // itself, the microphone is checked next, and the agent is asked to dial after that. The
    // agent's first event then has to reuse the open screen.
    void outgoingCall() {
        f.listen();
        f.engine()->call(QStringLiteral("01055556666"));
        QCOMPARE(f.server->lookups.size(), 1);
        // The screen answers the press while the microphone is still being checked.
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallingPage"));
        QCOMPARE(f.agent()->log, QStringList{QStringLiteral("openMicrophone")});
        QTRY_COMPARE(f.agent()->log,
                     QStringList({QStringLiteral("openMicrophone"), QStringLiteral("call 01055556666")}));
        QCOMPARE(f.engine()->callDirection(), std::optional(SoftphoneCallType::send));
        QCOMPARE(Get::existing<DialController>()->number(), QStringLiteral("01055556666"));
        QCOMPARE(f.neighbourLog, QStringList{QStringLiteral("clearDialPad")});
        ScriptedCall *call = f.agent()->newCall(QStringLiteral("01055556666"), SoftphoneControl::None, true);
        f.agent()->emitState(call, Kind::Initiated);
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallingPage"));
        QCOMPARE(f.navigator->depth(), 2); // the first event finds the screen there
        QVERIFY(f.ring()->calls.isEmpty());
        QCOMPARE(f.raiseRequests(), 0);
        f.agent()->emitState(call, Kind::Accepted);
        QCOMPARE(f.navigator->depth(), 2); // no second screen for an outgoing call
    }

    void outgoingWithoutMicrophone() {
        f.listen();
        f.agent()->microphone = nullptr;
        f.engine()->call(QStringLiteral("01055556666"));
        QTRY_COMPARE(f.topPopupMessage(),
                     QStringLiteral("사운드(재생/녹음) 장치가 없습니다.\n사운드 장치를 확인하세요."));
        QCOMPARE(f.launcher->calls.size(), 1);
        QCOMPARE(f.launcher->calls.first().operation, QStringLiteral("openSoundSettings"));
        QCOMPARE(f.agent()->log, QStringList{QStringLiteral("openMicrophone")});
        // The direction is withdrawn along with the failed attempt, so the engine is not left
        // marked as sending with no call behind it.
        QVERIFY(!f.engine()->callDirection().has_value());
        QCOMPARE(f.navigator->depth(), 1); // the calling screen is gone; the popup is over the first page
        QCOMPARE(f.navigator->dialogCount(), 1);
    }

    // The teacher hangs up on the calling screen before the microphone check ends: no call goes out.
    void hangupDuringTheMicrophoneCheckPlacesNothing() {
        f.listen();
        f.engine()->call(QStringLiteral("01055556666"));
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallingPage"));
        f.engine()->hangup();
        // Gives the abandoned check its chance to finish. The log must still end at
        // openMicrophone, with no "call" entry after it.
        f.processEvents();
        QCOMPARE(f.agent()->log, QStringList{QStringLiteral("openMicrophone")});
        QCOMPARE(f.navigator->depth(), 1);
        QVERIFY(!f.engine()->callDirection().has_value());
        QVERIFY(!f.engine()->currentCall());
        // The abandoned check holds nothing up: the next incoming call rings as usual.
        ScriptedCall *ringing = incoming();
        QCOMPARE(f.engine()->currentCall(), ringing);
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallInputPage"));
    }

    // The agent refuses the first attempt, so the engine signs off, starts again and dials once
    // more. Counted from the refusal, unregister and stop come at once, the start at 200 ms and
    // the second call at 1000 ms (200 + 799 + 1).
    void reconnectAndRetryOnce_data() {
        QTest::addColumn<bool>("retryWorks");
        QTest::newRow("retry placed") << true;
        QTest::newRow("retry refused too") << false;
    }
    void reconnectAndRetryOnce() {
        QFETCH(bool, retryWorks);
        f.listen();
        // The answers are used in order: the first call is refused, and the second gets the row's
        // value.
        f.agent()->callAnswers = {false, retryWorks};
        f.engine()->call(QStringLiteral("01055556666"));
        QTRY_VERIFY(f.agent()->log.contains(QStringLiteral("call 01055556666")));
        QCOMPARE(f.agent()->log,
                 QStringList({QStringLiteral("openMicrophone"), QStringLiteral("call 01055556666"),
                              QStringLiteral("unregister"), QStringLiteral("stop")}));
        // Between the stop and the new start the engine already counts as listening and keeps its
        // direction, since the attempt is still under way.
        QVERIFY(f.engine()->listening());
        QCOMPARE(f.engine()->callDirection(), std::optional(SoftphoneCallType::send));
        f.clock->clock.advance(200);
        QCOMPARE(f.agent()->log.last(), QStringLiteral("start"));
        f.clock->clock.advance(799);
        QCOMPARE(f.agent()->log.count(QStringLiteral("call 01055556666")), 1);
        f.clock->clock.advance(1);
        QCOMPARE(f.agent()->log,
                 QStringList({QStringLiteral("openMicrophone"), QStringLiteral("call 01055556666"),
                              QStringLiteral("unregister"), QStringLiteral("stop"), QStringLiteral("start"),
                              QStringLiteral("call 01055556666")}));
        // Long enough for several more rounds of reconnecting and dialling, so a count of 2 shows
        // that a refused retry does not set off another.
        f.clock->clock.advance(5000);
        QCOMPARE(f.agent()->log.count(QStringLiteral("call 01055556666")), 2); // once only
        // A placed retry keeps the direction for the call that follows; a refused one clears it,
        // which ends the attempt.
        QCOMPARE(f.engine()->callDirection().has_value(), retryWorks);
        if (retryWorks) {
            ScriptedCall *call =
                f.agent()->newCall(QStringLiteral("01055556666"), SoftphoneControl::None, true);
            f.agent()->emitState(call, Kind::Initiated);
            QCOMPARE(topPageName(), QStringLiteral("softphoneCallingPage"));
        }
    }

    void toggleMic() {
        f.listen();
        // Without a call the toggle must touch neither the agent nor the flag, or the flag would
        // claim a mute that was never applied.
        f.engine()->toggleMic();
        QVERIFY(f.agent()->log.isEmpty());
        QVERIFY(!f.engine()->micMuted());
        incoming();
        f.engine()->toggleMic();
        QVERIFY(f.engine()->micMuted());
        f.engine()->toggleMic();
        QVERIFY(!f.engine()->micMuted());
        QCOMPARE(f.agent()->log, QStringList({QStringLiteral("mute"), QStringLiteral("unmute")}));
    }

    // The lookup goes out while the call rings and is answered after it has ended. Taken over now,
    // the name would remain in the engine with no call it belongs to.
    void lateLookupOfAnEndedCallIsDropped() {
        f.listen();
        ScriptedCall *call = incoming();
        f.agent()->emitState(call, Kind::Failed);
        marvik::data::ContactMobile contact;
        contact.contactSeq = 7;
        contact.contactName = QStringLiteral("지난 통화");
        f.server->answerLookup(contact);
        QCOMPARE(f.engine()->callerContactSeq(), 0);
        QVERIFY(f.engine()->callerName().isEmpty());
    }

    // Two requests are made back to back with no event processed in between. Neither waits for the
    // other or swallows it, so both the focus and the host request are seen twice.
    void windowRaiseIsNeverAwaited() {
        f.engine()->windowPopUPNoti();
        f.engine()->windowPopUPNoti();
        f.processEvents();
        QCOMPARE(f.focusCount(), 2);
        QCOMPARE(f.hostRequests, QStringList({QStringLiteral("SetNewMsg"), QStringLiteral("SetNewMsg")}));
    }

    // The click handler comes with the account set-up, not with the controller. The same click is
    // therefore lost before listen() and counted once after it, with the spy attached throughout.
    void noticeClickIsInstalledBySetUp() {
        QSignalSpy clicks(f.engine()->newMessages(), &NewMessageNotices::clicked);
        f.notifier->click({{QStringLiteral("roomId"), QStringLiteral("r1")}});
        QCOMPARE(clicks.size(), 0);
        f.listen();
        f.notifier->click({{QStringLiteral("roomId"), QStringLiteral("r1")}});
        QCOMPARE(clicks.size(), 1);
    }

    // One call at a time: a second incoming call is refused busy and the first stays current.
    void secondIncomingCallIsRefusedBusy() {
        f.listen();
        ScriptedCall *first = incoming(QStringLiteral("01011110000"));
        f.agent()->emitState(first, Kind::Accepted);
        f.agent()->emitState(first, Kind::Confirmed);
        // Drops what the first call logged, so that the refusal with 486, the SIP code for busy,
        // is the one entry left.
        f.agent()->log.clear();
        ScriptedCall *second = incoming(QStringLiteral("01022220000"));
        QCOMPARE(f.engine()->currentCall(), first);
        QCOMPARE(f.agent()->log, QStringList{QStringLiteral("hangup 486 -> 486")});
        QCOMPARE(topPageName(), QStringLiteral("softphoneCallingPage"));
        // The three levels are the first page and the first call's incoming and calling screens; a
        // screen for the second call would make it four.
        QCOMPARE(f.navigator->depth(), 3);
        // The refused call still reports its end. The engine has to see that it is not the current
        // call, or this event would close the first call's screens and stop its clock.
        f.agent()->emitState(second, Kind::Failed);
        QCOMPARE(f.navigator->depth(), 3);
        QVERIFY(f.engine()->callConnected());
    }
};

// The macro supplies main() with the application object that the screens need. The include after
// it is required because a Q_OBJECT class declared in a .cpp file needs its moc output compiled in
// the same file.
QTEST_MAIN(TstSoftphoneEngine)
#include "tst_softphone_engine.moc"
