// Standby and the other ways the engine stops listening: without a call the teacher's pages stay,
// the conversation with what she typed among them; during a call the call screens close.
#include "engine_fixture.h"

#include "controller/softphone/standby_timeout.h"
#include "controller/softphone/standby_watch.h"
#include "core/get.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_input_row.h"

#include <QPlainTextEdit>
#include <QTest>

using marvik::platform::MethodCall;
using marvik::platform::MethodResult;

// Puts pages on the navigator, makes the engine stop listening or presses Escape, and checks which
// pages are left. Time moves only when a test advances the fixture's clock, and the host's idle
// answer comes from idleMinutes. stopListening() hides two ways of stopping behind a name, so the
// same rows serve the tests with and without a call. Each test calls listen() first, after init()
// has set up the fixture and the host's handler.
class TstBackfocusStandby : public QObject {
    Q_OBJECT
private:
    EngineFixture f;
    // Read by the handler at the moment of each question, so a test may change it after init().
    int idleMinutes = 0;

    // One tick of the idle check, with the host's answer.
    void tick() {
        // Exactly one check interval, so the check falls due once; the events then carry the
        // question and its answer.
        f.clock->clock.advance(StandbyWatch::standbyCheckMs);
        f.processEvents();
    }
    MessageDetail *conversationWithText(const QString &text) {
        MessageDetail::open({{QStringLiteral("opponentNumber"), QStringLiteral("01011113333")}});
        auto *page = qobject_cast<MessageDetail *>(f.navigator->topPage());
        if (!page)
            return nullptr;
        f.processEvents();
        QPlainTextEdit *editor = page->inputRow()->editor();
        // Focus and keys go straight to the editor, so this works without activating the window.
        editor->setFocus();
        QTest::keyClicks(editor, text);
        return page;
    }
    void stopListening(const QString &how) {
        if (how == QLatin1String("standby")) {
            // Both values must be in place before the tick: 5 idle against a limit of 5 already
            // has to count as standby.
            standbyTimeout = 5;
            idleMinutes = 5;
            tick();
        } else {
            f.engine()->closeListen();
            f.processEvents();
        }
    }

private Q_SLOTS:
    void init() {
        f.setUp();
        idleMinutes = 0;
        // Installed after setUp(), which provides hostEnd. The minutes go back as text, not as a
        // number.
        f.hostEnd->setMethodCallHandler([this](const MethodCall &call, std::unique_ptr<MethodResult> result) {
            if (call.method == QLatin1String("getStandbyCheck"))
                result->success(QString::number(idleMinutes));
        });
        f.processEvents();
    }
    void cleanup() {
        f.tearDown();
        // A global that the fixture does not restore; left at 5 it would carry over into the next
        // test.
        standbyTimeout = 15;
    }

    // Shared by two tests. Qt Test does not run a slot ending in _data as a test of its own.
    void ways_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("idle standby") << "standby";
        QTest::newRow("closeListen (line switch, settings reload)") << "closeListen";
    }

    void pagesStayWithoutACall_data() { ways_data(); }
    void pagesStayWithoutACall() {
        QFETCH(QString, how);
        f.listen();
        // The QPointer turns null if the page is deleted, so the second check on it proves that it
        // survived.
        QPointer<MessageDetail> page = conversationWithText(QStringLiteral("see you at 3"));
        QVERIFY(page);
        const int depth = f.navigator->depth();
        stopListening(how);
        QVERIFY(!f.engine()->listening());
        QVERIFY(page);
        QCOMPARE(f.navigator->depth(), depth);
        QCOMPARE(f.navigator->topPage(), page.data());
        QCOMPARE(page->inputRow()->editor()->toPlainText(), QStringLiteral("see you at 3"));
    }

    // The call screens keep refusing Back: Escape never takes the call's controls away.
    void callScreensRefuseEscape() {
        f.listen();
        f.navigator->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.navigator));
        ScriptedCall *call = f.agent()->newCall(QStringLiteral("01099998888"));
        f.agent()->emitState(call, SoftphoneCallEventKind::Initiated);
        f.processEvents();
        for (const char *screen : {"softphoneCallInputPage", "softphoneCallingPage"}) {
            // In the first pass the input page is already on top and nothing is sent. In the
            // second it is still there in place of the calling page, so the call is accepted.
            if (f.navigator->topPage()->objectName() != QLatin1String(screen)) {
                f.agent()->emitState(call, SoftphoneCallEventKind::Accepted);
                f.processEvents();
            }
            QCOMPARE(f.navigator->topPage()->objectName(), QString::fromLatin1(screen));
            const int depth = f.navigator->depth();
            QTest::keyClick(f.navigator->windowHandle(), Qt::Key_Escape);
            f.processEvents();
            QCOMPARE(f.navigator->depth(), depth);
            QCOMPARE(f.navigator->topPage()->objectName(), QString::fromLatin1(screen));
        }
    }

    void callScreensCloseDuringACall_data() { ways_data(); }
    void callScreensCloseDuringACall() {
        QFETCH(QString, how);
        f.listen();
        // Lies beneath the call screens, so closing them has a page to return to.
        QVERIFY(conversationWithText(QStringLiteral("memo")));
        ScriptedCall *call = f.agent()->newCall(QStringLiteral("01099998888"));
        f.agent()->emitState(call, SoftphoneCallEventKind::Initiated);
        f.processEvents();
        QCOMPARE(f.navigator->topPage()->objectName(), QStringLiteral("softphoneCallInputPage"));
        stopListening(how);
        QVERIFY(!f.engine()->currentCall());
        // Looks through the whole stack, since a call screen left under another page would not
        // show at the top.
        for (int i = 0; i < f.navigator->depth(); ++i)
            QVERIFY(!f.navigator->pageAt(i)->objectName().startsWith(QLatin1String("softphone")));
    }
};

QTEST_MAIN(TstBackfocusStandby)
#include "tst_backfocus_standby.moc"
