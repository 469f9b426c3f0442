// The updater reads the installer's own version block and starts it only when it is newer than
// the running program, whatever the server said: installers signed at test time by the publisher
// (osslsigncode), served by the HTTPS stand-in, fetched by the real downloader. A refused one takes
// the progress page away for the failure dialog.
#include "doubles/recording_url_launcher.h"
#include "doubles/standard_folders_double.h"
#include "gallery.h"
#include "navigator_fixture.h"
#include "scoped.h"
#include "signed_installer.h"
#include "test_paths.h"
#include "tiny_pe.h"

#include "platform/code_signature_osslsigncode.h"
#include "platform/file_downloader_qt.h"
#include "platform/url_launcher.h"
#include "sandbox_server.h"
#include "test_ca.h"
#include "util/app_settings.h"
#include "windows/update/pe_version.h"
#include "windows/update/tc_progress_indicator.h"
#include "windows/update/update_popups.h"
#include "windows/update/updating_controller.h"
#include "windows/update/updating_dialog.h"
#include "windows/update/updating_error_dialog.h"
#include "windows/update/version_rule.h"

#include <QFile>
#include <QSslConfiguration>
#include <QTest>

using namespace marvik::platform;
using marvik::sandbox::Reply;
using marvik::sandbox::SandboxServer;

namespace {

// The running program's version with one component moved by step ("1.2.1" -> "1.2.0.0" for -1).
QString besideInstalled(int step) {
    QStringList parts = VersionRule::installedVersion().split(QLatin1Char('.'));
    parts.last() = QString::number(parts.last().toInt() + step);
    return parts.join(QLatin1Char('.')) + QStringLiteral(".0");
}

} // namespace

class TstEdgesUpdater : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<SignedInstallers> installers;
    SandboxServer server;
    std::unique_ptr<NavigatorFixture> screens;
    std::unique_ptr<QTemporaryDir> privateDir;
    RecordingUrlLauncher launcher;
    std::unique_ptr<Scoped<UrlLauncher>> launcherScope;
    UpdatingController *updater = nullptr;
    int path = 0;

    UpdatingController *makeUpdater() {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates({ca->caCertificate()});
        UpdaterServices services;
        services.downloader = std::make_unique<QtFileDownloader>(tls);
        services.verifier = std::make_unique<OsslsigncodeVerifier>(
            OsslsigncodeVerifier::Options{QStringLiteral("osslsigncode"), ca->caCertPath(), 30000});
        auto folders = std::make_unique<StandardFoldersDouble>();
        folders->privateTemporaryPath = privateDir->path();
        services.folders = std::move(folders);
        return Get::put<UpdatingController>(std::make_unique<UpdatingController>(std::move(services)));
    }

    void serve(const QByteArray &installer) {
        const QString at = QStringLiteral("/release/%1/marvik_installer.exe").arg(++path);
        server.script("GET", at, Reply::text(installer, "application/octet-stream"));
        updater->downloadUrl = server.baseUrl().toString() + at;
    }

    bool waitForEnd() {
        return QTest::qWaitFor([this] { return updater->status() != UpdatStatus::downloading; }, 60000);
    }

    QList<UpdatingErrorDialog *> fallbacks() const {
        QList<UpdatingErrorDialog *> shown;
        for (auto *d : screens->navigator->findChildren<UpdatingErrorDialog *>())
            if (screens->navigator->dialogOf(d).isOpen())
                shown << d;
        return shown;
    }

    bool showsInstalling() const {
        for (auto *bar : screens->navigator->findChildren<TCProgressIndicator *>())
            if (bar->isVisible() && bar->label() == QStringLiteral("설치 진행 중..."))
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        installers = SignedInstallers::create(*ca);
        QVERIFY2(installers, "openssl or osslsigncode failed");
        QVERIFY(server.start(ca->serverCertPath(), ca->serverKeyPath()));
        launcherScope = std::make_unique<Scoped<UrlLauncher>>(&launcher);
    }
    void init() {
        AppSettings settings;
        settings.installerPublisher = SignedInstallers::publisher;
        AppSettings::setCurrent(settings);
        screens = std::make_unique<NavigatorFixture>();
        privateDir = std::make_unique<QTemporaryDir>();
        launcher.launched.clear();
        launcher.checked.clear();
        updater = makeUpdater();
    }
    void cleanup() {
        screens.reset();
        privateDir.reset();
        AppSettings::setCurrent(AppSettings());
    }

    // The version block as the updater reads it, from the files a build makes and from bytes
    // that only look like one.
    void readsTheVersionBlock_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("version");
        const QByteArray good = tinyPe(QStringLiteral("1.2.3.4"));
        QTest::newRow("a version block") << good << "1.2.3+4";
        QTest::newRow("the largest components")
            << tinyPe(QStringLiteral("65535.65535.65535.65535")) << "65535.65535.65535+65535";
        QTest::newRow("signed") << installers->bytes(QStringLiteral("signed")) << "99.0.0+1";
        QTest::newRow("no version block") << tinyPe() << QString();
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("not a program") << QByteArray("MZ but nothing more") << QString();
        QTest::newRow("cut after the headers") << good.left(0x300) << QString();
        QByteArray farSection = good;
        farSection[0x184 + 3] = char(0x7F); // the resource section's file offset far outside the file
        QTest::newRow("section outside the file") << farSection << QString();
        QByteArray loop = good;
        loop[0x410 + 4] = 0x00; // the type entry leads back to the root: no data under it
        QTest::newRow("directory pointing at itself") << loop << QString();
        QByteArray wrongKey = good;
        wrongKey[0x400 + 0x58 + 6] = 'X';
        QTest::newRow("another key") << wrongKey << QString();
        QByteArray wrongSignature = good;
        wrongSignature[0x400 + 0x58 + 40] = 0;
        QTest::newRow("no fixed-part signature") << wrongSignature << QString();
    }
    void readsTheVersionBlock() {
        QFETCH(QByteArray, file);
        QFETCH(QString, version);
        QCOMPARE(peProductVersion(file).value_or(QString()), version);
    }

    // The Windows host program as this build makes it (with the test engine) carries the program's
    // version.
    void readsTheHostProgramsVersion() {
        const QString host = marvik::test::binaryDir() + QStringLiteral("/win32/marvik_test_host.exe");
        if (!QFile::exists(host))
            QSKIP("no Windows host in this build (MARVIK_BUILD_WIN32=OFF)");
        QCOMPARE(peProductVersionOf(host), std::optional(QStringLiteral(MARVIK_VERSION_TEXT)));
    }

    void startsOnlyANewerInstaller_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("started");
        QTest::newRow("newer") << besideInstalled(+1) << true;
        QTest::newRow("far newer") << SignedInstallers::newerVersion << true;
        QTest::newRow("the running version")
            << VersionRule::installedVersion() + QStringLiteral(".9") << false;
        QTest::newRow("older, signed as it should be") << besideInstalled(-1) << false;
        QTest::newRow("much older") << QStringLiteral("1.0.0.1") << false;
        QTest::newRow("no version block") << QString() << false;
    }
    void startsOnlyANewerInstaller() {
        QFETCH(QString, version);
        QFETCH(bool, started);
        const QByteArray installer = installers->signedAt(version);
        QVERIFY(!installer.isEmpty());
        serve(installer);
        updater->startUpdate();
        QVERIFY(waitForEnd());
        if (started) {
            QCOMPARE(updater->status(), UpdatStatus::readyToInstall);
            QCOMPARE(launcher.launched, QList<QUrl>{QUrl::fromLocalFile(*updater->checkedFile)});
        } else {
            QCOMPARE(updater->status(), UpdatStatus::error);
            QVERIFY(launcher.launched.isEmpty());
        }
        QCOMPARE(fallbacks().size(), 1);
    }

    // "업데이트" as the intro's offer runs it; the installer is correctly signed and older.
    void refusedInstallerLeavesTheProgressPage() {
        serve(installers->signedAt(QStringLiteral("1.0.0.1")));
        UpdatingDialog::open();
        QWidget *page = screens->navigator->topPage();
        QCOMPARE(page->objectName(), QStringLiteral("updatingDialog"));
        const QPointer<QWidget> watched(page);
        updater->startUpdate();
        QVERIFY(waitForEnd());
        QCOMPARE(updater->status(), UpdatStatus::error);
        QVERIFY(!showsInstalling());
        QTRY_VERIFY(!watched);
        QCOMPARE(screens->navigator->topPage(), screens->firstPage);
        QCOMPARE(fallbacks().size(), 1);
        QVERIFY(launcher.launched.isEmpty());
        QVERIFY(gallery::save(screens->navigator.get(), QStringLiteral("edges_update_refused")));
    }

    // A dialog over the page when the refusal comes: the page goes once that dialog has closed.
    void refusalUnderAnotherDialogLeavesOnceItCloses() {
        serve(installers->signedAt(QStringLiteral("1.0.0.1")));
        UpdatingDialog::open();
        const QPointer<QWidget> page(screens->navigator->topPage());
        showUpdatingErrorDialog(updater->downloadUrl); // as the watchdog would
        updater->startUpdate();
        QVERIFY(waitForEnd());
        QCOMPARE(updater->status(), UpdatStatus::error);
        QCOMPARE(fallbacks().size(), 2);
        screens->navigator->pop();
        screens->navigator->pop();
        QTRY_VERIFY(!page);
        QVERIFY(fallbacks().isEmpty());
        QCOMPARE(screens->navigator->topPage(), screens->firstPage);
    }
};

QTEST_MAIN(TstEdgesUpdater)
#include "tst_edges_updater.moc"
