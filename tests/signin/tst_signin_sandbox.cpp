/*
 * Runs the intro and login pages with the program's REST client against a local HTTPS server and
 * checks both ends: the requests the server received and what the client stored and showed. The
 * certificate authority and the server are made once for all tests, while the clock and the
 * fixture are new for each. The manual clock only gets the intro past its delay; replies arrive
 * over the network in real time, so tests poll for the result after start().
 */
#include "manual_clock.h"
#include "sign_in_fixture.h"
#include "test_ca.h"

#include "controller/intro_controller.h"
#include "controller/login_controller.h"
#include "controller/session_setup.h"
#include "sandbox_server.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text_field.h"
#include "ui/dialog/progress_dialog.h"
#include "ui/intro/intro.h"
#include "ui/intro/login.h"
#include "ui/mainpage/home.h"
#include "util/app_settings.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

using marvik::sandbox::Reply;
using marvik::sandbox::SandboxServer;

namespace {
const QString signInPath = QStringLiteral("/authorize/pc-user");
const QString seededId = QStringLiteral("01012345678");
const QString seededPassword = QStringLiteral("sandbox1234");
} // namespace

// The sign-in screens with the REST client, over HTTPS against the stand-in of the service.
class TstSigninSandbox : public QObject {
    Q_OBJECT
private:
    // Declared before the server, which is started with its certificate files, so that the server
    // is destroyed first.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<SandboxServer> server;
    std::unique_ptr<ManualClockScope> clock;
    std::unique_ptr<SignInFixture> f;
    Intro *intro = nullptr;

    // Empty arguments mean that no credentials are stored. With credentials, advancing the clock
    // sends the request, but its reply is handled only once the event loop runs, so a test can
    // look at the waiting state straight after this call.
    void start(const QString &id = {}, const QString &pw = {}) {
        intro = f->startIntro(id, pw);
        clock->clock.advance(IntroController::buttonsDelayMs);
    }
    QWidget *buttons() const { return SignInFixture::introButtons(intro); }
    // A progress dialog may still exist while hidden, so finding one is not enough: one has to be
    // visible.
    bool busyShowing() const {
        for (auto *busy : f->window->findChildren<ProgressDialog *>())
            if (busy->isVisible())
                return true;
        return false;
    }
    QVariant stored(const char *key) const {
        return QSettings(f->prefs->fileName(), QSettings::IniFormat).value(QLatin1String(key));
    }

private Q_SLOTS:
    // The order is fixed: the server needs the authority's certificate and key, and its base URL
    // is read only after it has started. The settings must be current before a test builds its
    // fixture.
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        server = std::make_unique<SandboxServer>();
        QVERIFY2(server->start(ca->serverCertPath(), ca->serverKeyPath()), qPrintable(server->errorString()));
        server->enableSeededData();
        AppSettings settings;
        settings.apiBaseUrl = server->baseUrl().toString();
        // The client would refuse a certificate from an authority it doesn't know, so the test's
        // own one is named in the settings.
        settings.extraCaFile = ca->caCertPath();
        AppSettings::setCurrent(settings);
    }
    void init() {
        // The server outlives each test. A reply scripted by setUpPopups() would otherwise answer
        // the next sign-in, and the request counts would add up across tests.
        server->clearScripts();
        server->clearRequests();
        clock = std::make_unique<ManualClockScope>();
        clock->clock.advance(100000);
        f = std::make_unique<SignInFixture>();
        // Puts the program's own login call in the place the pages use, so that sign-ins reach the
        // server. It comes from the fixture, so the fixture has to exist first.
        SignInServices::instance().login = f->program.login;
    }
    void cleanup() {
        f.reset();
        clock.reset();
    }

    void noStoredCredentialsSendsNothing() {
        start();
        QVERIFY(buttons()->isVisible());
        // Gives a request sent by mistake 200 ms of real time to arrive. Without the wait, the
        // empty list would prove little.
        QTest::qWait(200);
        QVERIFY(server->requestsTo(signInPath).isEmpty());
    }

    void automaticSignInReachesHome() {
        // The old token serves two checks: it must not go out with the sign-in request, and it
        // must be replaced afterwards.
        f->prefs->setAuthToken(QStringLiteral("Bearer old"));
        start(seededId, seededPassword);
        QVERIFY(buttons()->isVisible());
        // Checked before any polling, while the request is still open and the intro is on top.
        QVERIFY(busyShowing());
        QTRY_VERIFY(qobject_cast<Home *>(f->navigator->topPage()));
        QCOMPARE(f->navigator->depth(), 1);
        QVERIFY(!busyShowing());

        const auto requests = server->requestsTo(signInPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[0].queryValue(QStringLiteral("loginId")), seededId);
        QCOMPARE(requests[0].queryValue(QStringLiteral("loginPw")), seededPassword);
        QVERIFY(requests[0].header("Authorization").isEmpty());

        QVERIFY(f->prefs->getAuthToken().startsWith(QStringLiteral("Bearer ")));
        QVERIFY(f->prefs->getAuthToken() != QStringLiteral("Bearer old"));
        QCOMPARE(stored("user_name").toString(), QStringLiteral("김하늘"));
        QCOMPARE(f->prefs->getCurrentUserLine(), QStringLiteral("05071234567"));
        QCOMPARE(f->prefs->getExpiredDate(), QStringLiteral("2027-02-28"));
        QCOMPARE(f->prefs->getCurrentUserSeq(), 101);
        QCOMPARE(f->prefs->getClassInfo(), QStringLiteral("1학년 3반"));
        // The first number is also the current line and the base number; the second is an extra
        // sender number of the same line.
        QCOMPARE(stored("display_numbers").toStringList(),
                 (QStringList{QStringLiteral("05071234567"), QStringLiteral("025550100")}));
        QCOMPARE(f->prefs->getSendNumber(), QStringLiteral("05071234567"));
        QCOMPARE(stored("call_type").toString(), QStringLiteral("F"));
        QCOMPARE(f->engine, (QStringList{QStringLiteral("clear"), QStringLiteral("init 07080001001")}));
        QCOMPARE(f->accounts[0].value(QStringLiteral("softphone_password")),
                 QStringLiteral("sandbox-sip-1001"));
        QCOMPARE(f->accounts[0].value(QStringLiteral("wss_url")), QStringLiteral("wss://127.0.0.1:7443"));
        QVERIFY(!Get::isRegistered<IntroController>());
    }

    // The whole start on real timers: the version check 1 s in, then the 1.5 s wait and the sign-in.
    void versionCheckThenSignIn() {
        // Without the manual clock the timers run in real time. cleanup() resets the pointer
        // again, which does nothing on an empty one.
        clock.reset();
        // init() connects only the login call, so the version check is connected here as well.
        SignInServices::instance().versionCheck = f->program.versionCheck;
        f->prefs->setUserId(seededId);
        f->prefs->setUserPassword(seededPassword);
        f->navigator->push(new Intro);
        // The two waits alone take 2.5 s and both requests come on top, so the limit is set above
        // the 5 s that QTRY_VERIFY allows by default.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Home *>(f->navigator->topPage()), 10000);
        // Home screens ask for the unread count on their own; only these two are ours.
        QStringList paths;
        // Filtering keeps the order of arrival, so the comparison below also proves that the
        // version check came first.
        for (const auto &r : server->requests())
            if (r.path == QStringLiteral("/app/version/windows") || r.path == signInPath)
                paths << r.path;
        QCOMPARE(paths, (QStringList{QStringLiteral("/app/version/windows"), signInPath}));
    }

    void rejectedSignInShowsTheServersMessage() {
        start(seededId, QStringLiteral("wrong"));
        // The text comes from the server's reply, and the one-element list shows that it was shown
        // once.
        QTRY_COMPARE(f->popupMessages(),
                     QStringList{QStringLiteral("아이디 또는 비밀번호가 일치하지 않습니다.")});
        QVERIFY(!busyShowing());
        QVERIFY(buttons()->isVisible());
        QCOMPARE(f->navigator->topPage(), intro);
        QVERIFY(Get::isRegistered<IntroController>());
    }

    // Each reply reports success but lacks one half: the first has an account and no lines, the
    // second a line and no account. The sign-in must then fail during the set-up and not on the
    // result code.
    void setUpPopups_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lines")
            << QByteArray(R"({"token": "t", "user": {"softphone": {"softphone_number": "1"}}})")
            << SessionSetup::noLinesMessage;
        QTest::newRow("no SIP account")
            << QByteArray(
                   R"({"token": "t", "user": {"userLineList": [{"userLineSeq": 5, "lineNumber": "0505"}]}})")
            << SessionSetup::introNoAccountMessage;
    }
    void setUpPopups() {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        // Takes the place of the seeded answer for this path, and must be set before start() sends
        // the request.
        server->script("POST", signInPath,
                       Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), data));
        start(seededId, seededPassword);
        QTRY_COMPARE(f->popupMessages(), QStringList{message});
        QVERIFY(!busyShowing());
        QCOMPARE(f->navigator->topPage(), intro);
        // Empty in both rows, because a sign-in from the intro doesn't clear the engine before an
        // account is found.
        QVERIFY(f->engine.isEmpty());
    }

    void loginScreenStoresWhatWasTyped() {
        // No stored credentials, so the intro sends nothing by itself and the single request
        // counted below is the form's.
        start();
        QTest::mouseClick(intro->findChild<CInkWell *>(QStringLiteral("introStartButton")), Qt::LeftButton);
        auto *login = qobject_cast<Login *>(f->navigator->topPage());
        QVERIFY(login);
        // The field drops the hyphens, so the server receives 01012345678 and the same digits are
        // stored for the next start.
        QTest::keyClicks(login->idField()->editor(), QStringLiteral("010-1234-5678"));
        QTest::keyClicks(login->passwordField()->editor(), seededPassword);
        QTest::keyClick(login->passwordField()->editor(), Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<Home *>(f->navigator->topPage()));
        QCOMPARE(server->requestsTo(signInPath).size(), 1);
        QCOMPARE(server->requestsTo(signInPath)[0].queryValue(QStringLiteral("loginId")), seededId);
        QCOMPARE(f->prefs->getUserId(), seededId);
        QCOMPARE(f->prefs->getUserPassword(), seededPassword);
    }
};

QTEST_MAIN(TstSigninSandbox)
#include "tst_signin_sandbox.moc"
