/*
 * Runs the update path end to end: a local HTTPS server hands out an installer, the controller
 * downloads and verifies it, and a recording launcher notes what would have been opened. The
 * certificate authority, the signed programs and the server are made once, while the navigator,
 * the private folder and the controller are new for each test. Downloads run in real time and are
 * awaited through the event loop, but the fallback timers follow the fixture's manual clock. The
 * version check of the intro uses the same server through the REST client.
 */
#include "doubles/recording_url_launcher.h"
#include "doubles/standard_folders_double.h"
#include "scoped.h"
#include "shell_fixture.h"
#include "signed_installer.h"

#include "platform/code_signature_osslsigncode.h"
#include "platform/file_downloader_qt.h"
#include "platform/url_launcher.h"
#include "sandbox_server.h"
#include "test_ca.h"
#include "util/app_settings.h"
#include "windows/update/intro_version_check.h"
#include "windows/update/tc_progress_indicator.h"
#include "windows/update/updating_controller.h"
#include "windows/update/updating_dialog.h"
#include "windows/update/updating_error_dialog.h"

#include <QFileInfo>
#include <QSslConfiguration>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace marvik::platform;
using marvik::sandbox::Reply;
using marvik::sandbox::SandboxServer;

// The download updater against the HTTPS stand-in, with the real downloader and the real
// signature check (osslsigncode) of installers signed at test time.
class TstUpdater : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<SignedInstallers> installers;
    SandboxServer server;
    std::unique_ptr<ShellFixture> fx;
    std::unique_ptr<QTemporaryDir> privateDir;
    // Outlives the single tests, so init() empties its lists. It is declared before launcherScope,
    // which holds a pointer to it and is therefore destroyed first.
    RecordingUrlLauncher launcher;
    std::unique_ptr<Scoped<UrlLauncher>> launcherScope;
    // Not owned here: makeUpdater hands the controller to Get and keeps the returned pointer,
    // which has to be replaced when the controller is removed.
    UpdatingController *updater = nullptr;
    // Counts the downloads, so each gets its own URL and cannot meet a reply scripted for an
    // earlier one.
    int path = 0;

    // The controller as "업데이트" finds it, over the real parts; folder empty: none available.
    UpdatingController *makeUpdater(bool withFolder = true) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The list is replaced, not extended: the downloader accepts the test CA and none of the
        // system's. The verifier below gets the same CA from its file, so one authority covers
        // both the connection and the signatures.
        tls.setCaCertificates({ca->caCertificate()});
        UpdaterServices services;
        services.downloader = std::make_unique<QtFileDownloader>(tls);
        services.verifier = std::make_unique<OsslsigncodeVerifier>(
            OsslsigncodeVerifier::Options{QStringLiteral("osslsigncode"), ca->caCertPath(), 30000});
        auto folders = std::make_unique<StandardFoldersDouble>();
        // The path points into privateDir, which must exist by now; init() creates it before it
        // calls this.
        if (withFolder)
            folders->privateTemporaryPath = privateDir->path();
        services.folders = std::move(folders);
        return Get::put<UpdatingController>(std::make_unique<UpdatingController>(std::move(services)));
    }

    // Serves reply at a fresh path and starts the update from there.
    void startFrom(const Reply &reply) {
        // The first download is asked for at /release/1/marvik_installer.exe. The last part
        // matters, as the tests expect the file under that name in the private folder.
        const QString at = QStringLiteral("/release/%1/marvik_installer.exe").arg(++path);
        // The reply has to be scripted and the URL set before the update starts, because
        // startUpdate() may send the request at once.
        server.script("GET", at, reply);
        updater->downloadUrl = server.baseUrl().toString() + at;
        updater->startUpdate();
    }

    // True at either end, installer ready or error, so callers check the status afterwards. False
    // means that the download was still running after 60 s.
    bool waitForEnd() {
        return QTest::qWaitFor([this] { return updater->status() != UpdatStatus::downloading; }, 60000);
    }

    QList<UpdatingErrorDialog *> fallbacks() const {
        QList<UpdatingErrorDialog *> shown;
        // A closed dialog can remain a child of the navigator until it is deleted, so the open
        // state is asked for each one and closed ones are not counted.
        for (auto *d : fx->navigator->findChildren<UpdatingErrorDialog *>())
            if (fx->navigator->dialogOf(d).isOpen())
                shown << d;
        return shown;
    }

    static Reply binary(const QByteArray &body) {
        Reply r = Reply::text(body, "application/octet-stream");
        return r;
    }

private Q_SLOTS:
    // Each step needs the one before: the CA issues both the signing certificates and the
    // server's. The recording launcher is put in place last and stays for the whole run, so no
    // test opens a real program or browser.
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        installers = SignedInstallers::create(*ca);
        QVERIFY2(installers, "openssl or osslsigncode failed");
        QVERIFY(server.start(ca->serverCertPath(), ca->serverKeyPath()));
        launcherScope = std::make_unique<Scoped<UrlLauncher>>(&launcher);
    }
    void init() {
        // The settings are global, so the expected publisher is set before the controller is made,
        // and cleanup() puts the defaults back.
        AppSettings settings;
        settings.installerPublisher = SignedInstallers::publisher;
        AppSettings::setCurrent(settings);
        fx = std::make_unique<ShellFixture>();
        privateDir = std::make_unique<QTemporaryDir>();
        launcher.launched.clear();
        launcher.checked.clear();
        updater = makeUpdater();
    }
    void cleanup() {
        // The navigator and its dialogs go first, while the private folder still exists.
        fx.reset();
        privateDir.reset();
        AppSettings::setCurrent(AppSettings());
    }

    // The refused rows each break one condition. "other" chains to the CA but has the wrong name,
    // and "impostor" has the right name but does not chain to the CA, so neither check alone would
    // be enough.
    void startsOnlyAnInstallerSignedByThePublisher_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("started");
        QTest::newRow("signed by the publisher") << "signed" << true;
        QTest::newRow("unsigned") << "unsigned" << false;
        QTest::newRow("tampered after signing") << "tampered" << false;
        QTest::newRow("another publisher") << "other" << false;
        QTest::newRow("same name, untrusted issuer") << "impostor" << false;
    }
    void startsOnlyAnInstallerSignedByThePublisher() {
        QFETCH(QString, kind);
        QFETCH(bool, started);
        startFrom(binary(installers->bytes(kind)));
        QVERIFY(waitForEnd());
        const QString file = privateDir->filePath(QStringLiteral("marvik_installer.exe"));
        // Set in the refused cases too: the download itself was complete, and the refusal came
        // from the check after it.
        QVERIFY(updater->installerFile == std::optional<QString>(file));
        if (started) {
            QCOMPARE(updater->status(), UpdatStatus::readyToInstall);
            // The private copy that was checked, not the download.
            QVERIFY(updater->checkedFile && updater->checkedFile != updater->installerFile);
            QCOMPARE(launcher.launched, QList<QUrl>{QUrl::fromLocalFile(*updater->checkedFile)});
        } else {
            QCOMPARE(updater->status(), UpdatStatus::error);
            QVERIFY(launcher.launched.isEmpty());
        }
        // A refusal after a full download leaves the bar at 100, unlike a failure to start, which
        // puts it back to 0.
        QCOMPARE(updater->progress(), 100);
        // Shown right after the start as well as after a refusal.
        QCOMPARE(fallbacks().size(), 1);
        QCOMPARE(fallbacks()[0]->downloadUrl(), updater->downloadUrl);
    }

    void badDownloadsStartNothing_data() {
        QTest::addColumn<Reply>("reply");
        // A correctly signed program, so in the rows that send all of it the signature cannot be
        // the reason for the refusal. The data function can use installers because Qt Test runs
        // initTestCase first.
        const QByteArray body = installers->bytes(QStringLiteral("signed"));
        Reply noLength = binary(body);
        noLength.sendContentLength = false;
        // Without a length, the end of the connection is what marks the end of the body.
        noLength.closeAfter = true;
        QTest::newRow("no Content-Length") << noLength;
        Reply shortBody = binary(body);
        // Promises 100 bytes more than are sent. Closing the connection afterwards lets the client
        // notice the gap instead of waiting for the rest.
        shortBody.contentLength = body.size() + 100;
        shortBody.closeAfter = true;
        QTest::newRow("short body") << shortBody;
        Reply longBody = binary(body);
        // The opposite case: the last 100 bytes lie beyond the announced end.
        longBody.contentLength = body.size() - 100;
        longBody.closeAfter = true;
        QTest::newRow("over-long body") << longBody;
        QTest::newRow("cut mid-body") << Reply::cutMidBody(body);
        QTest::newRow("status 404") << Reply::text("gone", "text/plain", 404);
    }
    void badDownloadsStartNothing() {
        QFETCH(Reply, reply);
        startFrom(reply);
        QVERIFY(waitForEnd());
        QCOMPARE(updater->status(), UpdatStatus::error);
        QVERIFY(launcher.launched.isEmpty());
        QCOMPARE(fallbacks().size(), 1);
    }

    void progressFollowsTheChunks() {
        // A QPointer, because the page is deleted when the update is refused. The listener tests
        // it before use, and the end of the test waits for it to become null.
        const QPointer<UpdatingDialog> page = new UpdatingDialog;
        fx->navigator->push(page);
        QList<int> seen;
        QStringList labels;
        QList<int> shownPercents;
        // The label and percentage are read from the page at the moment of each change, which ties
        // what the user sees to the value just reported.
        updater->progress.listen(this, [&](int p) {
            seen << p;
            if (page) {
                labels << page->indicator()->label();
                shownPercents << page->indicator()->percent();
            }
        });
        Reply reply = binary(QByteArray(5000, 'x'));
        // Cut evenly, 5000 bytes in 5 pieces are 1000 each, so pieces that arrive one by one would
        // give 20, 40, 60, 80 and 100.
        reply.pieces = 5;
        reply.pieceInterval = std::chrono::milliseconds(150);
        startFrom(reply);
        QVERIFY(waitForEnd());
        // Pieces that arrive together are reported together, so a loaded machine may skip a step;
        // the bar still moves up while the download runs and ends full.
        QStringList steps;
        for (int p : seen)
            steps << QString::number(p);
        QVERIFY2(seen.size() >= 2 && seen.first() < 100 && seen.last() == 100, qPrintable(steps.join(u' ')));
        // Looks for a neighbouring pair in which the first value is greater than or equal to the
        // second. Finding none means strictly rising: 20, 60, 100 passes, while 20, 40, 40 fails
        // on the repeated 40.
        QVERIFY2(std::adjacent_find(seen.begin(), seen.end(), std::greater_equal<>()) == seen.end(),
                 qPrintable(steps.join(u' ')));
        QCOMPARE(labels.last(), QStringLiteral("설치 진행 중..."));
        QCOMPARE(labels.first(), QStringLiteral("다운로드 중..."));
        QCOMPARE(shownPercents.last(), 100);
        QCOMPARE(updater->status(), UpdatStatus::error); // not a signed program
        // Refused, it leaves the page for the failure dialog.
        QTRY_VERIFY(!page);
        QCOMPARE(fallbacks().size(), 1);
    }

    // Each row has one thing wrong: the first has an https URL but no folder, the second a folder
    // but a plain http URL.
    void startFailuresGoBackToZero_data() {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("url");
        QTest::newRow("no private temporary folder") << false << "https://127.0.0.1:1/marvik_installer.exe";
        QTest::newRow("not https") << true << "http://127.0.0.1:1/marvik_installer.exe";
    }
    void startFailuresGoBackToZero() {
        QFETCH(bool, folder);
        QFETCH(QString, url);
        // init() has already registered a controller, so it is removed before another is put in
        // its place. The old pointer must not be used after this.
        Get::remove<UpdatingController>();
        updater = makeUpdater(folder);
        // A value other than 0, so that the reset can be seen.
        updater->progress.set(40);
        updater->downloadUrl = url;
        updater->startUpdate();
        // Checked without waiting: these failures are reported before startUpdate() returns.
        QCOMPARE(updater->status(), UpdatStatus::error);
        QCOMPARE(updater->progress(), 0);
        QCOMPARE(fallbacks().size(), 1);
        QCOMPARE(fallbacks()[0]->downloadUrl(), url);
    }

    void watchdogAndProgressPageShowTheFallbackWhileTheDownloadGoesOn() {
        // The server stays silent, so the download remains open while the manual clock moves. The
        // watchdog and the page's timer both start at the same manual time.
        startFrom(Reply::noAnswer());
        auto *page = new UpdatingDialog; // starts its 30 s timer
        fx->navigator->push(page);
        // One millisecond short of the limit, then the last one, which pins the watchdog to its
        // exact time.
        fx->clock.clock.advance(UpdatingController::watchdogMs - 1);
        QVERIFY(fallbacks().isEmpty());
        fx->clock.clock.advance(1);
        QCOMPARE(fallbacks().size(), 1);
        QCOMPARE(updater->status(), UpdatStatus::downloading);
        // The clock already stands at watchdogMs, so this adds the difference and reaches
        // progressPageMs in total. The page's own fallback then opens on top of the watchdog's.
        fx->clock.clock.advance(UpdatingController::progressPageMs - UpdatingController::watchdogMs);
        QCOMPARE(fallbacks().size(), 2);
        // One call for each of the two stacked dialogs. The third call below meets the page
        // itself, which refuses to go.
        fx->navigator->maybePop();
        fx->navigator->maybePop();
        QVERIFY(fallbacks().isEmpty());
        fx->navigator->maybePop(); // the progress page has no way back
        QCOMPARE(fx->navigator->topPage(), page);
    }

    // The intro's check through the real REST client: only a readable, newer version is offered;
    // everything else goes on to sign-in.
    void introCheckThroughTheRestClient_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("offered");
        const auto version = [](const QByteArray &v, const char *force = "false") {
            return Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"),
                                   R"({"seq": 3, "osType": "WINDOWS", "version": ")" + v +
                                       R"(", "isForce": )" + force + R"(, "message": "새 버전"})");
        };
        // The row "same version" sets the running version at 1.2.1. 1.10.0 is newer because 10 is
        // greater than 2 as a number; compared as text it would sort before 1.2.1. 1.3.0-rc1 would
        // be higher too, but it cannot be parsed and is not offered.
        QTest::newRow("1.10.0") << version("1.10.0") << true;
        QTest::newRow("forced 1.2.2") << version("1.2.2", "true") << true;
        QTest::newRow("same version") << version("1.2.1") << false;
        QTest::newRow("unparsable") << version("1.3.0-rc1") << false;
        QTest::newRow("no data") << Reply::envelope(QStringLiteral("000"), QStringLiteral("성공")) << false;
        QTest::newRow("unreadable record")
            << Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), R"({"seq": 3})") << false;
        QTest::newRow("server error") << Reply::text("oops", "text/plain", 500) << false;
    }
    void introCheckThroughTheRestClient() {
        QFETCH(Reply, reply);
        QFETCH(bool, offered);
        // A copy of the current settings, so the publisher from init() is kept. The server's
        // address and CA file must be in place before the check is created and sends its request.
        AppSettings settings = AppSettings::current();
        settings.apiBaseUrl = server.baseUrl().toString();
        settings.extraCaFile = ca->caCertPath();
        AppSettings::setCurrent(settings);
        server.script("GET", QStringLiteral("/app/version/windows"), reply);
        int inits = 0;
        QObject intro;
        IntroVersionCheck *check = IntroVersionCheck::create(&intro, [&] { ++inits; });
        check->versionCheck(true);
        // Waits for either outcome, the callback or the popup with the server's message. The two
        // checks below then require exactly one of them: an offer must not also go on to sign-in.
        QVERIFY(QTest::qWaitFor([&] { return inits > 0 || fx->popupMessage() == QStringLiteral("새 버전"); },
                                20000));
        QCOMPARE(inits, offered ? 0 : 1);
        QCOMPARE(fx->popupMessage() == QStringLiteral("새 버전"), offered);
        // Deleted before intro goes out of scope; a deleted child leaves its parent, so it is not
        // destroyed twice.
        delete check;
    }

    void fallbackButtons() {
        updater->downloadUrl = QStringLiteral("https://files.example.test/marvik_installer.exe");
        // The timer is started by hand and no update runs, so the dialog comes from this timer
        // alone, after progressPageMs on the manual clock.
        updater->initTimer();
        fx->clock.clock.advance(UpdatingController::progressPageMs);
        QCOMPARE(fallbacks().size(), 1);
        QTest::mouseClick(fallbacks()[0]->findChild<QWidget *>(QStringLiteral("errorCancel")),
                          Qt::LeftButton);
        QVERIFY(fallbacks().isEmpty());
        // Cancel closes the dialog and opens nothing.
        QVERIFY(launcher.launched.isEmpty());

        // The timer has fired once, so it is armed again for a second dialog, this time to press
        // confirm.
        updater->initTimer();
        fx->clock.clock.advance(UpdatingController::progressPageMs);
        QTest::mouseClick(fallbacks()[0]->findChild<QWidget *>(QStringLiteral("errorConfirm")),
                          Qt::LeftButton);
        QVERIFY(fallbacks().isEmpty());
        // Confirm passes the download URL itself to the launcher, not a local file as the verified
        // path does.
        QCOMPARE(launcher.launched, QList<QUrl>{QUrl(updater->downloadUrl)});
    }
};

QTEST_MAIN(TstUpdater)
#include "tst_updater.moc"
