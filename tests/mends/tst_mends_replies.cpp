/*
 * Runs the sign-in, version-check and reply-reading code against a local HTTPS server whose
 * answers each test scripts in advance, then checks the requests that arrived, the popups shown
 * and the state left behind. The server and its certificates last for the whole run, while the
 * scripts, the request log, the manual clock and the fixture are renewed around each data row.
 * Timed steps are triggered by advancing the manual clock, but replies take real time, so a test
 * advances first and then waits in the event loop. A script has to be in place before the code
 * that sends the request runs.
 */
#include "manual_clock.h"
#include "sign_in_fixture.h"
#include "sign_in_replies.h"
#include "test_ca.h"

#include "controller/intro_controller.h"
#include "controller/session_setup.h"
#include "network/api/api_controller.h"
#include "network/parser/reply_text.h"
#include "sandbox_server.h"
#include "ui/dialog/progress_dialog.h"
#include "ui/mainpage/home.h"
#include "util/app_settings.h"
#include "windows/create_window_title.h"
#include "windows/update/intro_version_check.h"
#include "windows/update/updating_controller.h"

#include <QDir>
#include <QTest>

using marvik::sandbox::Reply;
using marvik::sandbox::SandboxServer;

namespace {
const QString signInPath = QStringLiteral("/authorize/pc-user");
const QString versionPath = QStringLiteral("/app/version/windows");
const QString seededId = QStringLiteral("01012345678");
const QString seededPassword = QStringLiteral("sandbox1234");

// Gives depth opening brackets and as many closing ones, so nested(3) is [[[]]]: valid JSON that
// tests depth alone. It takes 2 * depth bytes, 200000 for 100000 levels.
QByteArray nested(int depth) {
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}
} // namespace

// Against the HTTPS stand-in: the automatic sign-in after every kind of ending, quiet background
// version checks, the reply limits, and a sign-in whose token cannot be stored.
class TstMendsReplies : public QObject {
    Q_OBJECT
private:
    // Each member builds on those above it: the server starts with certificate paths from ca, and
    // f is created while clock is in place. Destruction in reverse order therefore removes each
    // one before what it relies on.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<SandboxServer> server;
    std::unique_ptr<ManualClockScope> clock;
    std::unique_ptr<SignInFixture> f;

    // A hidden dialog can still be a child of the window, so finding one is not enough; it must
    // also be visible.
    bool busyShowing() const {
        for (auto *busy : f->window->findChildren<ProgressDialog *>())
            if (busy->isVisible())
                return true;
        return false;
    }
    // Lets a request reach the stand-in and its answer come back.
    void settle(const QString &path, int requests) {
        QTRY_COMPARE(server->requestsTo(path).size(), requests);
        // The server counts a request before the client has handled the answer. These 300 ms keep
        // the event loop turning, so the reply is processed and an unwanted popup has time to
        // appear.
        QTest::qWait(300);
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        server = std::make_unique<SandboxServer>();
        QVERIFY2(server->start(ca->serverCertPath(), ca->serverKeyPath()), qPrintable(server->errorString()));
        server->enableSeededData();
    }
    // Settings come first, so that the fixture is built with the local server's address and the
    // authority that signed its certificate already current.
    void init() {
        AppSettings settings;
        settings.apiBaseUrl = server->baseUrl().toString();
        settings.extraCaFile = ca->caCertPath();
        AppSettings::setCurrent(settings);
        server->clearScripts();
        server->clearRequests();
        clock = std::make_unique<ManualClockScope>();
        clock->clock.advance(100000);
        f = std::make_unique<SignInFixture>();
        // The login service belongs to the fixture's program, so it is set again for each new
        // fixture.
        SignInServices::instance().login = f->program.login;
    }
    // The fixture goes before the clock it was built under. The title bar's check is run through
    // static functions rather than through f, so it is stopped separately and cannot tick into the
    // next row.
    void cleanup() {
        f.reset();
        clock.reset();
        CreateWindowTitle::checkWindowsUpdateStop();
    }

    // Every way a sign-in request can end clears the guard: the next init signs in again.
    void automaticSignInRunsAgain_data() {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("700") << Reply::envelope(QStringLiteral("700"), QStringLiteral("다시 로그인"));
        QTest::newRow("302") << Reply::envelope(QStringLiteral("302"), QStringLiteral("세션 만료"));
        QTest::newRow("150") << Reply::envelope(QStringLiteral("150"), QStringLiteral("포인트 부족"));
        // Valid JSON, but the top level is an array, so there is no object to take a resultCode
        // from.
        QTest::newRow("not an object") << Reply::json("[1, 2, 3]");
        QTest::newRow("text body") << Reply::text("service down");
        // The text names the success code yet never closes its braces, so it cannot be read as
        // complete JSON.
        QTest::newRow("cut connection") << Reply::cutMidBody(R"({"resultCode": "000", "resultData": {)", 10);
    }
    // The scripted reply ends the first sign-in, and calling init() on the same controller begins
    // the second. Only the arrival of the second request is checked, not how it ends.
    void automaticSignInRunsAgain() {
        QFETCH(Reply, reply);
        server->script("POST", signInPath, reply);
        f->startIntro(seededId, seededPassword);
        clock->clock.advance(IntroController::buttonsDelayMs);
        settle(signInPath, 1);
        auto *intro = Get::existing<IntroController>();
        QVERIFY(intro);
        // Both conditions must clear before init() is called again, since a sign-in still under
        // way is what the guard holds back.
        QTRY_VERIFY(!intro->signInUnderWay());
        QTRY_VERIFY(!busyShowing());
        intro->init();
        clock->clock.advance(IntroController::buttonsDelayMs);
        // The request log is not cleared in between, so 2 means one request from startIntro and
        // one from init().
        QTRY_COMPARE(server->requestsTo(signInPath).size(), 2);
    }

    // A check that the teacher did not start never covers her screen, even when it fails.
    void backgroundVersionCheckIsQuiet_data() {
        QTest::addColumn<QString>("check");
        QTest::addColumn<Reply>("reply");
        // Two kinds of failure, a readable envelope with a rejecting code and a plain-text 502,
        // are each combined with three triggers, giving six rows.
        const Reply rejected = Reply::envelope(QStringLiteral("999"), QStringLiteral("점검 중입니다."));
        const Reply broken = Reply::text("gateway", "text/plain", 502);
        for (const char *check : {"intro timer", "title bar timer", "resume"}) {
            QTest::addRow("%s, rejected", check) << QString::fromLatin1(check) << rejected;
            QTest::addRow("%s, status 502", check) << QString::fromLatin1(check) << broken;
        }
    }
    void backgroundVersionCheckIsQuiet() {
        QFETCH(QString, check);
        QFETCH(Reply, reply);
        server->script("GET", versionPath, reply);
        QObject intro;
        IntroVersionCheck *versions = IntroVersionCheck::create(&intro, [] {});
        if (check == QLatin1String("intro timer")) {
            versions->checkWindowUpdate();
            // Starting the check and letting one full period pass must together give exactly one
            // request, which settle counts below.
            clock->clock.advance(IntroVersionCheck::periodMs);
        } else if (check == QLatin1String("title bar timer")) {
            // Stopping first makes the start below begin a new period, whatever an earlier window
            // had running.
            CreateWindowTitle::checkWindowsUpdateStop();
            CreateWindowTitle::checkWindowUpdate();
            clock->clock.advance(CreateWindowTitle::periodMs);
        } else {
            versions->onResumed();
        }
        // Checked on both sides of the reply: a progress dialog could cover the screen during the
        // wait or be put up by the failure.
        QVERIFY(!busyShowing());
        settle(versionPath, 1);
        QVERIFY(!busyShowing());
        QCOMPARE(f->popupMessages(), QStringList());
        versions->checkWindowsUpdateStop();
    }

    // While the installer downloads, a resumption offers nothing (no request, no popup).
    void resumeDuringDownloadOffersNothing_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("asks");
        // The status travels as int and is cast back in the test. A failed download counts like
        // idle, as nothing is in progress any more, so the offer is made again.
        QTest::newRow("idle") << int(UpdatStatus::idle) << true;
        QTest::newRow("downloading") << int(UpdatStatus::downloading) << false;
        QTest::newRow("ready to install") << int(UpdatStatus::readyToInstall) << false;
        QTest::newRow("failed download") << int(UpdatStatus::error) << true;
    }
    void resumeDuringDownloadOffersNothing() {
        QFETCH(int, status);
        QFETCH(bool, asks);
        // Scripted for the silent rows too, so that a request sent by mistake would be answered
        // with a real offer. The message is the text the popup must show.
        server->script(
            "GET", versionPath,
            Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"),
                            R"({"seq": 7, "version": "99.0.0", "isForce": false, "message": "새 버전"})"));
        Get::put<UpdatingController>()->status.set(UpdatStatus(status));
        QObject intro;
        IntroVersionCheck::create(&intro, [] {})->onResumed();
        if (asks) {
            settle(versionPath, 1);
            QTRY_COMPARE(f->popupMessages(), QStringList{QStringLiteral("새 버전")});
        } else {
            // Nothing signals that a request was not sent, so a fixed wait gives a wrong one time
            // to arrive.
            QTest::qWait(300);
            QVERIFY(server->requestsTo(versionPath).isEmpty());
            QCOMPARE(f->popupMessages(), QStringList());
        }
    }

    // A later intro takes the process's check over: the timers do not pile up over sign-outs.
    void oneIntroVersionCheckPerProcess() {
        QObject first;
        QObject second;
        int firstInits = 0;
        int secondInits = 0;
        IntroVersionCheck *a = IntroVersionCheck::create(&first, [&] { ++firstInits; });
        a->checkWindowUpdate();
        IntroVersionCheck *b = IntroVersionCheck::create(&second, [&] { ++secondInits; });
        QCOMPARE(a, b);
        b->checkWindowUpdate();
        // An object released with deleteLater() remains a child until this event is delivered.
        // Without it, a replaced timer could still be counted below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(b->periodicRunning());
        QCOMPARE(b->findChildren<ClockTimer *>().size(), 1);
        server->script("GET", versionPath,
                       Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), "null"));
        // A successful reply with null data leads on to the init callback. It must be the one
        // handed over last, hence 0 calls for the first and 1 for the second.
        b->versionCheck(true, true);
        settle(versionPath, 1);
        QCOMPARE(firstInits, 0);
        QCOMPARE(secondInits, 1);
        b->checkWindowsUpdateStop();
    }

    // Replies beyond the nesting or size limit are refused with their reason, without a crash.
    void repliesBeyondTheLimits_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("100000 deep") << nested(100000) << AppSettings().replyMaxBytes << "deeper than 256";
        QTest::newRow("257 deep") << nested(257) << AppSettings().replyMaxBytes << "deeper than 256";
        // The JSON is complete and shallow, so only its size can refuse it: over 300000 bytes
        // against a cap of 262144.
        QTest::newRow("over the cap")
            << QByteArray(R"({"resultCode": "000", "resultMessage": ")") + QByteArray(300000, 'x') + "\"}"
            << 256 * 1024 << "over the limit";
    }
    void repliesBeyondTheLimits() {
        QFETCH(QByteArray, body);
        QFETCH(int, maxBytes);
        QFETCH(QString, reason);
        // Starts from a copy of the current settings to keep the server address and certificate
        // file. The next init() builds new settings, so the changed cap does not last.
        AppSettings settings = AppSettings::current();
        settings.replyMaxBytes = maxBytes;
        AppSettings::setCurrent(settings);
        server->script("GET", versionPath, Reply::json(body));
        std::optional<ApiReply> failed;
        bool succeeded = false;
        Get::put<APIController>()->getVersionQuietly([&](const auto &) { succeeded = true; },
                                                     [&](const ApiReply &reply) { failed = reply; });
        // Either callback ends the wait. Once succeeded is ruled out, failed must hold a reply and
        // can be dereferenced.
        QTRY_VERIFY(failed || succeeded);
        QVERIFY(!succeeded);
        QVERIFY2(failed->unreadableReason.contains(reason), qPrintable(failed->unreadableReason));
        // A refused body still yields an object, with 9999 as its code. The empty default makes a
        // missing code fail the comparison.
        QCOMPARE(failed->object()->value("resultCode", std::string()), std::string("9999"));
    }

    // 256 levels are still read; the limit is not off by one.
    void deepestReadableReply() {
        // The accepted side of the boundary whose refused side is the 257 row above.
        const std::string text = nested(256).toStdString();
        const marvik::data::ParsedReply parsed = marvik::data::parseReplyText(text);
        QVERIFY2(parsed.json, qPrintable(parsed.reason));
        QVERIFY(!parsed.beyondLimits);
        QCOMPARE(marvik::data::logExcerpt(QString(1000, QLatin1Char('a'))).size() < 400, true);
    }

    // Without a writable secret key the token cannot be kept: the form's error, no home screen.
    void unstorableTokenStopsTheSignIn_data() {
        QTest::addColumn<int>("form");
        QTest::newRow("intro") << int(SessionSetup::Form::Intro);
        QTest::newRow("login") << int(SessionSetup::Form::Login);
    }
    void unstorableTokenStopsTheSignIn() {
        QFETCH(int, form);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("prefs.ini"));
        // A folder where the key file would go: no one, root included, can create the key.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("prefs.key"))));
        Preference prefs(ini);
        Preference::setInstance(&prefs);
        QStringList errors;
        SessionSetup::Origin origin;
        origin.form = SessionSetup::Form(form);
        origin.userId = seededId;
        origin.password = seededPassword;
        origin.errorPopup = [&errors](const QString &message) { errors << message; };
        const auto outcome =
            SessionSetup::run(replies::signedIn(replies::oneLine, replies::oneAccount), origin);
        // The fixture's preferences return before the first check, because a failing check leaves
        // the function and destroys prefs while it would still be the process's instance.
        Preference::setInstance(f->prefs.get());
        QCOMPARE(outcome, SessionSetup::Outcome::NotStored);
        // Comparing whole lists also proves that the error was reported exactly once.
        QCOMPARE(errors, QStringList{SessionSetup::notStoredMessage});
        QVERIFY(f->accounts.isEmpty());
        // The cast gives null for a different page and for no page at all, so both pass.
        QVERIFY(!qobject_cast<Home *>(f->navigator->topPage()));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below for the slots
// to be found.
QTEST_MAIN(TstMendsReplies)
#include "tst_mends_replies.moc"
