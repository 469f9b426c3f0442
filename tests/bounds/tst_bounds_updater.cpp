#include "doubles/recording_url_launcher.h"
#include "doubles/standard_folders_double.h"
#include "file_mode.h"
#include "manual_clock.h"
#include "navigator_fixture.h"
#include "scoped.h"
#include "signed_installer.h"
#include "test_ca.h"

#include "platform/code_signature_osslsigncode.h"
#include "platform/file_downloader_qt.h"
#include "platform/url_launcher.h"
#include "sandbox_server.h"
#include "util/app_settings.h"
#include "windows/update/updating_controller.h"

#include <QFile>
#include <QFileInfo>
#include <QSslConfiguration>
#include <QTest>

using namespace marvik::platform;
using marvik::sandbox::Reply;

namespace {

// The real check of the file, and then, before its answer reaches the updater, what a process
// racing it would do to a file.
class RacingVerifier : public CodeSignatureVerifier {
public:
    RacingVerifier(OsslsigncodeVerifier::Options options, std::function<void(const QString &)> race)
        : m_real(std::move(options)), m_race(std::move(race)) {}
    void verify(const QString &filePath, const QString &expectedPublisher, QObject *context,
                Handler onResult) override {
        checked << filePath;
        m_real.verify(filePath, expectedPublisher, context,
                      [this, filePath, onResult](const CodeSignatureResult &r) {
                          if (m_race)
                              m_race(filePath);
                          onResult(r);
                      });
    }
    QStringList checked;

private:
    OsslsigncodeVerifier m_real;
    std::function<void(const QString &)> m_race;
};

// Replaces the file's bytes, as its owner may (a read-only file is made writable first).
bool overwrite(const QString &path, const QByteArray &bytes) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The updater starts the bytes it checked: its own read-only copy in a private folder, verified
// with the signer read from the certificate's fields; whatever changes a file after its check
// starts nothing, and a signer whose organisation field reads "…/CN=<publisher>" is refused.
class TstBoundsUpdater : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<SignedInstallers> installers;
    marvik::sandbox::SandboxServer server;
    RecordingUrlLauncher launcher;
    std::unique_ptr<Scoped<UrlLauncher>> launcherScope;
    std::unique_ptr<ManualClockScope> clock;
    std::unique_ptr<NavigatorFixture> screens;
    std::unique_ptr<QTemporaryDir> privateDir;
    RacingVerifier *verifier = nullptr;
    int served = 0;

    // The updater over the real downloader and check; race runs on a file once it is checked.
    UpdatingController *makeUpdater(std::function<void(const QString &)> race = {}) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates({ca->caCertificate()});
        UpdaterServices services;
        services.downloader = std::make_unique<QtFileDownloader>(tls);
        auto check = std::make_unique<RacingVerifier>(
            OsslsigncodeVerifier::Options{QStringLiteral("osslsigncode"), ca->caCertPath(), 30000},
            std::move(race));
        verifier = check.get();
        services.verifier = std::move(check);
        auto folders = std::make_unique<StandardFoldersDouble>();
        folders->privateTemporaryPath = privateDir->path();
        services.folders = std::move(folders);
        return Get::put<UpdatingController>(std::make_unique<UpdatingController>(std::move(services)));
    }

    // Downloads the installer of kind and waits for the updater's end.
    bool update(UpdatingController *updater, const QString &kind) {
        const QString at = QStringLiteral("/release/%1/marvik_installer.exe").arg(++served);
        server.script("GET", at, Reply::text(installers->bytes(kind), "application/octet-stream"));
        updater->downloadUrl = server.baseUrl().toString() + at;
        updater->startUpdate();
        return QTest::qWaitFor([&] { return updater->status() != UpdatStatus::downloading; }, 60000) &&
               QTest::qWaitFor([&] { return updater->status() != UpdatStatus::idle; }, 1000);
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
        clock = std::make_unique<ManualClockScope>();
        screens = std::make_unique<NavigatorFixture>(QSize(324, 720), QStringLiteral("first"));
        privateDir = std::make_unique<QTemporaryDir>();
        launcher.launched.clear();
    }
    void cleanup() {
        screens.reset();
        clock.reset();
        privateDir.reset();
        AppSettings::setCurrent(AppSettings());
    }

    // The organisation field of a certificate the CA trusts says ".../CN=<publisher>": no
    // publisher, with a common name of its own or with none.
    void organisationPosingAsThePublisherIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("started");
        QTest::newRow("signed by the publisher") << "signed" << true;
        QTest::newRow("organisation poses, own common name") << "posing" << false;
        QTest::newRow("organisation poses, no common name") << "posingWithoutCn" << false;
    }
    void organisationPosingAsThePublisherIsRefused() {
        QFETCH(QString, kind);
        QFETCH(bool, started);
        UpdatingController *updater = makeUpdater();
        QVERIFY(update(updater, kind));
        QCOMPARE(updater->status(), started ? UpdatStatus::readyToInstall : UpdatStatus::error);
        QCOMPARE(launcher.launched.size(), started ? 1 : 0);
    }

    // What starts is the copy that was checked: in a folder of its own under the private one,
    // only the user's, read-only, with the downloaded bytes.
    void startedFileIsTheCheckedCopy() {
        UpdatingController *updater = makeUpdater();
        QVERIFY(update(updater, QStringLiteral("signed")));
        QCOMPARE(updater->status(), UpdatStatus::readyToInstall);
        QVERIFY(updater->checkedFile && updater->installerFile);
        const QString copy = *updater->checkedFile;
        QCOMPARE(verifier->checked, QStringList{copy});
        QCOMPARE(launcher.launched, QList<QUrl>{QUrl::fromLocalFile(copy)});
        QVERIFY(copy != *updater->installerFile);
        QVERIFY(copy.startsWith(privateDir->path() + u'/'));
        QCOMPARE(contents(copy), installers->bytes(QStringLiteral("signed")));
        QCOMPARE(fileMode(QFileInfo(copy).absolutePath()), 0700);
        QCOMPARE(fileMode(copy), 0500);
    }

    // A file changed after its check: the copy itself (never started), or the download it was
    // made from (the unchanged copy starts, not the download).
    void fileChangedAfterItsCheckIsNeverStarted_data() {
        QTest::addColumn<bool>("changeTheCopy");
        QTest::newRow("the checked copy") << true;
        QTest::newRow("the download") << false;
    }
    void fileChangedAfterItsCheckIsNeverStarted() {
        QFETCH(bool, changeTheCopy);
        const QByteArray other = installers->bytes(QStringLiteral("other"));
        UpdatingController *updater = nullptr;
        updater = makeUpdater([&](const QString &checked) {
            QVERIFY(overwrite(changeTheCopy ? checked : *updater->installerFile, other));
        });
        QVERIFY(update(updater, QStringLiteral("signed")));
        if (changeTheCopy) {
            QCOMPARE(updater->status(), UpdatStatus::error);
            QVERIFY(launcher.launched.isEmpty());
            return;
        }
        QCOMPARE(updater->status(), UpdatStatus::readyToInstall);
        QCOMPARE(launcher.launched, QList<QUrl>{QUrl::fromLocalFile(*updater->checkedFile)});
        QCOMPARE(contents(*updater->checkedFile), installers->bytes(QStringLiteral("signed")));
    }
};

QTEST_MAIN(TstBoundsUpdater)
#include "tst_bounds_updater.moc"
