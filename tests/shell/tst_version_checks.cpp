/*
 * Tests the version comparison rule and the two checks that act on it: the intro's, which can hold
 * back sign-in with a popup, and the title bar's, which shows or hides an update icon. Each test
 * gets a new shell fixture and a version source double set as the current source, so a check only
 * queues a request and the test decides when and how it is answered. The periodic checks run on
 * the fixture's clock, which the tests advance by hand, while the intro's first check waits in
 * real time. The callback handed to the intro check counts its calls, and that count shows whether
 * sign-in was let through.
 */
#include "doubles/code_signature_double.h"
#include "doubles/file_downloader_double.h"
#include "doubles/process_launcher_double.h"
#include "doubles/standard_folders_double.h"
#include "shell_fixture.h"
#include "version_source_double.h"

#include "ui/common/stateful_window.h"
#include "util/app_settings.h"
#include "windows/create_window_title.h"
#include "windows/system_controller.h"
#include "windows/update/intro_version_check.h"
#include "windows/update/open_installed_updater.h"
#include "windows/update/updating_controller.h"
#include "windows/update/updating_dialog.h"
#include "windows/update/version_rule.h"

#include <QTest>

using namespace marvik::platform;

// The comparison rule, the intro's check with its popup, and the title bar's check with its icon.
class TstVersionChecks : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ShellFixture> fx;
    std::unique_ptr<VersionSourceDouble> source;
    // Context object handed to the intro check. A test may delete it early to see what outlives
    // it, but must then set it to null, because cleanup deletes it again.
    QObject *intro = nullptr;
    int inits = 0;

    IntroVersionCheck *makeIntroCheck() {
        return IntroVersionCheck::create(intro, [this] { ++inits; });
    }

private Q_SLOTS:
    void init() {
        fx = std::make_unique<ShellFixture>();
        source = std::make_unique<VersionSourceDouble>();
        intro = new QObject(this);
        inits = 0;
    }
    // Tears down users before what they use: the title bar's timer is static and would run on into
    // the next test, and the checks may still have requests queued in the source. The fixture goes
    // last because its clock drives the periodic checks.
    void cleanup() {
        CreateWindowTitle::checkWindowsUpdateStop();
        // The checks are direct children of the application object, not of the intro, so deleting
        // the intro leaves them alive. findChildren returns a list of its own, so deleting inside
        // the loop does not disturb the iteration.
        for (auto *check : qApp->findChildren<IntroVersionCheck *>(Qt::FindDirectChildrenOnly))
            delete check;
        delete intro;
        source.reset();
        fx.reset();
    }

    // The last column is the expected result of isOlder(installed, server). It is true only where
    // both texts can be read and the server's is higher; a text that cannot be read on either side
    // gives false, so it never leads to an offer.
    void comparesComponentByComponent_data() {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("older");
        QTest::newRow("patch newer") << "1.2.1"
                                     << "1.2.2" << true;
        QTest::newRow("equal") << "1.2.1"
                               << "1.2.1" << false;
        QTest::newRow("server older") << "1.2.2"
                                      << "1.2.1" << false;
        // Components compare as numbers, 10 over 9. Compared as text, "1.10.0" would sort before
        // "1.9.0" because '1' comes before '9'.
        QTest::newRow("1.10.0 is newer than 1.9.0") << "1.9.0"
                                                    << "1.10.0" << true;
        QTest::newRow("1.9.0 is not newer than 1.10.0") << "1.10.0"
                                                        << "1.9.0" << false;
        QTest::newRow("long last component") << "1.2.99"
                                             << "1.2.123" << true;
        // The part after '+' is dropped, so this compares 1.2.1 with 1.2.1 and the installed
        // version is not older.
        QTest::newRow("build number ignored") << "1.2.1+6"
                                              << "1.2.1" << false;
        QTest::newRow("build number, newer") << "1.2.1+6"
                                             << "1.2.2+1" << true;
        QTest::newRow("missing component counts as 0") << "1.2"
                                                       << "1.2.0" << false;
        // Reads as 1.99.99 against 2.0.0. The first component decides on its own; simply adding
        // the components would give 199 against 2 and the opposite answer.
        QTest::newRow("major wins") << "1.99.99"
                                    << "2.0" << true;
        QTest::newRow("absent server version") << "1.2.1"
                                               << "" << false;
        // The numbers alone, 1.2.3, would be newer than 1.2.1. Expecting false shows that a suffix
        // makes the whole text unreadable instead of being cut off as a build number is.
        QTest::newRow("suffix") << "1.2.1"
                                << "1.2.3-beta" << false;
        QTest::newRow("empty component") << "1.2.1"
                                         << "1..3" << false;
        // The first three components would already win over 1.2.1, so false here means that too
        // many components make the text unreadable.
        QTest::newRow("five components") << "1.2.1"
                                         << "1.2.3.4.5" << false;
        QTest::newRow("negative") << "1.2.1"
                                  << "1.-2.3" << false;
        QTest::newRow("blanks around") << "1.2.1"
                                       << " 1.2.2 " << true;
        // However high the server's version is, nothing counts as newer when the installed one
        // cannot be read.
        QTest::newRow("unreadable installed") << "x"
                                              << "9.9.9" << false;
    }
    void comparesComponentByComponent() {
        QFETCH(QString, installed);
        QFETCH(QString, server);
        QFETCH(bool, older);
        QCOMPARE(VersionRule::isOlder(installed, server), older);
    }

    void sumsAndTheBuildsVersion() {
        QVERIFY(VersionRule::getVersionSum(QStringLiteral("")) == std::optional<qint64>(0));
        // Malformed text gives no value at all rather than a low number, so a caller has to test
        // the result before dereferencing it.
        QVERIFY(!VersionRule::getVersionSum(QStringLiteral("1.2.3-beta")));
        QVERIFY(*VersionRule::getVersionSum(QStringLiteral("1.10.0")) >
                *VersionRule::getVersionSum(QStringLiteral("1.9.0")));
        // The title bar's rule orders and refuses as the updater's does.
        QVERIFY(*CreateWindowTitle::getVersionSum(QStringLiteral("1.10.0")) >
                *CreateWindowTitle::getVersionSum(QStringLiteral("1.9.9")));
        QVERIFY(!CreateWindowTitle::getVersionSum(QStringLiteral("1.2.3-beta")));
        // The expectations of the check tests rest on this value: with 1.2.1 installed, a reply of
        // 1.2.2 or 1.10.0 is an offer, while 1.2.1 and 1.1.9 are not.
        QCOMPARE(VersionRule::installedVersion(), QStringLiteral("1.2.1"));
    }

    // What one intro check with sign-in offers for each reply (installed 1.2.1).
    void introCheckOffersOnlyANewerVersion_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("isForce");
        QTest::addColumn<QStringList>("buttons"); // empty: no popup
        QTest::addColumn<int>("inits");
        const QStringList two{QStringLiteral("다음에 하기"), QStringLiteral("업데이트")};
        // No callback is expected yet, because sign-in waits for the user's choice in the popup.
        QTest::newRow("newer") << "data"
                               << "1.2.2" << false << two << 0;
        // A forced update leaves only the update button, so the user has no way to put it off.
        QTest::newRow("newer, forced") << "data"
                                       << "1.2.2" << true << QStringList{QStringLiteral("업데이트")} << 0;
        QTest::newRow("1.10.0 over 1.2.1") << "data"
                                           << "1.10.0" << false << two << 0;
        QTest::newRow("equal") << "data"
                               << "1.2.1" << false << QStringList{} << 1;
        // The force flag matters only once the version is found to be newer. 1.1.9 is below 1.2.1,
        // so there is no popup and sign-in goes on.
        QTest::newRow("older, forced") << "data"
                                       << "1.1.9" << true << QStringList{} << 1;
        QTest::newRow("unparsable") << "data"
                                    << "1.2.3-beta" << true << QStringList{} << 1;
        QTest::newRow("no version") << "noVersion"
                                    << "" << false << QStringList{} << 1;
        QTest::newRow("no data") << "noData"
                                 << "" << false << QStringList{} << 1;
        // A failed request lets sign-in go on, so an unreachable server does not keep the user
        // out.
        QTest::newRow("request failed") << "fail"
                                        << "" << false << QStringList{} << 1;
    }
    void introCheckOffersOnlyANewerVersion() {
        QFETCH(QString, reply);
        QFETCH(QString, version);
        QFETCH(bool, isForce);
        QFETCH(QStringList, buttons);
        QFETCH(int, inits);
        IntroVersionCheck *check = makeIntroCheck();
        check->checkWindowUpdate();
        check->versionCheck(true);
        // Only versionCheck has asked so far; starting the periodic check sends nothing until its
        // first period is over.
        QCOMPARE(source->pending(), 1);
        // "noVersion" still carries a version record whose version is unset, while "noData" is a
        // successful reply without any record. Every other word in the column makes the request
        // fail.
        if (reply == QStringLiteral("data"))
            source->answer(version, isForce, QStringLiteral("새 버전이 나왔습니다."));
        else if (reply == QStringLiteral("noVersion"))
            source->answer(std::nullopt, isForce);
        else if (reply == QStringLiteral("noData"))
            source->answerWithoutData();
        else
            source->fail();
        QCOMPARE(fx->popupButtons(), buttons);
        // The fetched column hides the member of the same name, so the counter has to be reached
        // through this.
        QCOMPARE(this->inits, inits);
        if (!buttons.isEmpty()) {
            QCOMPARE(fx->popupMessage(), QStringLiteral("새 버전이 나왔습니다."));
            QVERIFY(!check->periodicRunning()); // stopped while the offer is open
        } else {
            QVERIFY(check->periodicRunning());
        }
    }

    void forcedOfferCannotBeDismissed() {
        IntroVersionCheck *check = makeIntroCheck();
        check->versionCheck(true);
        source->answer(QStringLiteral("2.0.0"), true);
        QVERIFY(fx->popup());
        fx->navigator->maybePop(); // Back
        QVERIFY(fx->popup());
        // Clicks near the corner of the dialog's parent, outside the dialog itself, where a tap
        // would close a popup that can be dismissed.
        QTest::mouseClick(fx->navigator->topDialog()->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(fx->popup());
        // As long as the forced offer stands, the callback is not called and sign-in does not
        // start.
        QCOMPARE(inits, 0);
    }

    // The flag given to versionCheck decides what putting the update off leads to. With true the
    // callback runs once and sign-in goes on; with false it does not run, so a periodic check
    // cannot sign in a second time.
    void laterGoesOnAndRestartsThePeriodicCheck_data() {
        QTest::addColumn<bool>("bForceupdate");
        QTest::addColumn<int>("inits");
        QTest::newRow("first check") << true << 1;
        QTest::newRow("periodic check") << false << 0;
    }
    void laterGoesOnAndRestartsThePeriodicCheck() {
        QFETCH(bool, bForceupdate);
        QFETCH(int, inits);
        IntroVersionCheck *check = makeIntroCheck();
        check->checkWindowUpdate();
        check->versionCheck(bForceupdate);
        source->answer(QStringLiteral("1.3.0"));
        QVERIFY(!check->periodicRunning());
        QVERIFY(fx->pressPopup("popupNegative"));
        QVERIFY(!fx->popup());
        QCOMPARE(this->inits, inits);
        QVERIFY(check->periodicRunning());
        // The first request has been answered, so the single pending one after a full period can
        // only come from the restarted periodic check.
        fx->clock.clock.advance(IntroVersionCheck::periodMs);
        QCOMPARE(source->pending(), 1);
    }

    void timingOfTheIntroCheck() {
        IntroVersionCheck *check = makeIntroCheck();
        check->onInit();
        QCOMPARE(source->requests, 0);
        QVERIFY(check->periodicRunning());
        // This wait runs in real time through the event loop. The fixture's clock has not moved,
        // so the request cannot come from the periodic check.
        QTRY_COMPARE_WITH_TIMEOUT(source->requests, 1, 3000); // the 1 s check
        source->answer(QStringLiteral("1.2.1"));
        QCOMPARE(inits, 1);

        // Resuming asks at once, without the delay of the first check, and an equal version calls
        // the callback again.
        check->onResumed();
        source->answer(QStringLiteral("1.2.1"));
        QCOMPARE(inits, 2);

        // The periodic check survives the intro and never signs in.
        delete intro;
        intro = nullptr;
        // Stops one millisecond short of the period to pin the boundary: the count stays at 2, one
        // request from the start and one from the resume, and the next millisecond makes it 3.
        fx->clock.clock.advance(IntroVersionCheck::periodMs - 1);
        QCOMPARE(source->requests, 2);
        fx->clock.clock.advance(1);
        QCOMPARE(source->requests, 3);
        source->answer(QStringLiteral("1.2.1"));
        // A reply without an offer leaves the periodic check running, so another period brings
        // request 4.
        fx->clock.clock.advance(IntroVersionCheck::periodMs);
        QCOMPARE(source->requests, 4);
        source->fail();
        QCOMPARE(inits, 2);
    }

    void updateStartsTheDownloadAndOpensTheProgressPage() {
        AppSettings settings = AppSettings::current();
        settings.installerDownloadUrl = QStringLiteral("https://files.example.test/marvik_installer.exe");
        AppSettings::setCurrent(settings);
        UpdaterServices services;
        auto downloader = std::make_unique<FileDownloaderDouble>();
        // Ownership moves into the services and on into the controller, so this plain pointer is
        // taken first to read the recorded downloads later. It is valid only while the controller
        // lives.
        FileDownloaderDouble *downloads = downloader.get();
        auto folders = std::make_unique<StandardFoldersDouble>();
        QTemporaryDir dir;
        folders->privateTemporaryPath = dir.path();
        services.downloader = std::move(downloader);
        services.verifier = std::make_unique<CodeSignatureDouble>();
        services.folders = std::move(folders);
        // Registered before the offer is confirmed, so that the update uses this controller and
        // its doubles. The address found in it further down shows that it did.
        auto *updater =
            Get::put<UpdatingController>(std::make_unique<UpdatingController>(std::move(services)));

        IntroVersionCheck *check = makeIntroCheck();
        check->versionCheck(true);
        source->answer(QStringLiteral("1.2.2"), true);
        QVERIFY(fx->pressPopup("popupConfirm"));
        QCOMPARE(updater->downloadUrl, settings.installerDownloadUrl);
        QCOMPARE(updater->status(), UpdatStatus::downloading);
        QCOMPARE(downloads->requests.size(), 1);
        QCOMPARE(downloads->requests[0].request.url, QUrl(settings.installerDownloadUrl));
        // The file name is the last part of the download address, placed in the private temporary
        // folder.
        QCOMPARE(downloads->requests[0].request.filePath,
                 dir.filePath(QStringLiteral("marvik_installer.exe")));
        QVERIFY(qobject_cast<UpdatingDialog *>(fx->navigator->topPage()));
        QCOMPARE(inits, 0);
        QVERIFY(!check->periodicRunning());
        // The settings are shared by the whole process; going back to the defaults keeps this
        // address out of later tests.
        AppSettings::setCurrent(AppSettings());
    }

    void titleBarCheckRunsOncePerProcessAndDrivesTheIcon() {
        // The timer and its state are static, so the test starts by making sure that nothing is
        // running.
        CreateWindowTitle::checkWindowsUpdateStop();
        QVERIFY(!Get::existing<SystemController>());
        auto *first = new StatefulWindow(new QWidget);
        QVERIFY(Get::existing<SystemController>()); // the first title bar switches to dark
        auto *second = new StatefulWindow(new QWidget);
        first->show();
        second->show();
        auto icon = [](StatefulWindow *w) {
            return w->titleBar<CreateWindowTitle>()->findChild<QWidget *>(QStringLiteral("titleUpdateIcon"));
        };
        QVERIFY(CreateWindowTitle::checkRunning());
        QVERIFY(!icon(first)->isVisible());

        // Creating the title bars sends nothing; the first request comes only after a full period.
        fx->clock.clock.advance(CreateWindowTitle::periodMs - 1);
        QCOMPARE(source->requests, 0);
        fx->clock.clock.advance(1);
        QCOMPARE(source->requests, 1); // one timer for both title bars
        // 1.10.0 is above 1.2.1, and one reply switches the icon in both windows because they
        // share the result.
        source->answer(QStringLiteral("1.10.0"));
        QVERIFY(icon(first)->isVisible());
        QVERIFY(icon(second)->isVisible());

        const auto tick = [&] { fx->clock.clock.advance(CreateWindowTitle::periodMs); };
        tick();
        source->fail();
        QVERIFY(icon(first)->isVisible()); // a failure changes nothing
        tick();
        source->answerWithoutData();
        QVERIFY(icon(first)->isVisible());
        tick();
        // A readable version that is not newer takes the icon away again, unlike a failure or a
        // reply without data.
        source->answer(QStringLiteral("1.2.1"));
        QVERIFY(!icon(first)->isVisible());
        QVERIFY(!icon(second)->isVisible());
        tick();
        source->answer(QStringLiteral("1.2.3-beta"));
        QVERIFY(!icon(first)->isVisible());
        // One request for the first period and one for each of the four ticks.
        QCOMPARE(source->requests, 5);
        // The windows were created without a parent, so the test deletes them.
        delete first;
        delete second;
    }

    void updateIconOffersTheInstalledUpdater() {
        AppSettings settings = AppSettings::current();
        // The doubled slashes are deliberate: the launcher is expected to receive the path with
        // single ones.
        settings.installedUpdaterPath = QStringLiteral("/opt//marvik//updater.exe");
        AppSettings::setCurrent(settings);
        ProcessLauncherDouble launcher;
        setInstalledUpdaterLauncher(&launcher);

        auto *frame = new Page;
        auto *window = StatefulWindow::wrap(frame, new QWidget);
        fx->navigator->push(frame);
        // Sets the shared flag directly, so the icon's action can be tested without running a
        // check.
        CreateWindowTitle::bUpdate().set(true);
        auto *title = window->titleBar<CreateWindowTitle>();

        title->pressUpdate();
        QCOMPARE(fx->popupMessage(), QStringLiteral("최신 버전의 업데이트가 있습니다."));
        QCOMPARE(fx->popupButtons(),
                 (QStringList{QStringLiteral("다음에 하기"), QStringLiteral("업데이트")}));
        fx->navigator->maybePop();
        QVERIFY(fx->popup()); // Back does not close it
        QVERIFY(fx->pressPopup("popupNegative"));
        QVERIFY(!fx->popup());
        QVERIFY(launcher.calls.isEmpty());
        // Putting the update off leaves the flag set, so the icon stays and the offer can be
        // opened again.
        QVERIFY(CreateWindowTitle::bUpdate().value());

        title->pressUpdate();
        QVERIFY(fx->pressPopup("popupConfirm"));
        QCOMPARE(launcher.calls.size(), 1);
        QCOMPARE(launcher.calls[0].operation, QStringLiteral("openFile"));
        QCOMPARE(launcher.calls[0].target, QStringLiteral("/opt/marvik/updater.exe"));
        // Starting the updater does not clear the flag either.
        QVERIFY(CreateWindowTitle::bUpdate().value());

        // The launcher double is a local object, so it must be taken out of use before it goes out
        // of scope.
        setInstalledUpdaterLauncher(nullptr);
        AppSettings::setCurrent(AppSettings());
    }
};

// The class is declared in a source file, so its moc output has to be included here for the
// Q_OBJECT parts to be defined.
QTEST_MAIN(TstVersionChecks)
#include "tst_version_checks.moc"
