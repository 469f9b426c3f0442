/*
 * Checks how the settings are built from defaults, JSON text and a file chosen by the environment,
 * and how they shape the TLS configuration. Most tests pass JSON to fromJson and compare the
 * result with a newly constructed AppSettings, so the default values need not be repeated here.
 * The others go through process-wide state, namely MARVIK_CONFIG and the current settings, which
 * cleanup resets after each test or data row. Problems are expected as entries in a warnings list,
 * with the default kept for the key concerned.
 */
#include "util/app_settings.h"
#include "util/service_tls.h"

#include "test_ca.h"

#include <QtTest>

namespace {

// Returns the full path inside dir. The QFile closes when the function ends, so the content is on
// disk before a caller reads it; dir must live as long as the file is needed.
QString writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &content) {
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

} // namespace

class TestAppSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void defaultsPointNowhereReal();
    void fileOverridesOnlyItsKeys();
    void everyKeyIsRead();
    void unusableFileGivesDefaultsAndAWarning_data();
    void unusableFileGivesDefaultsAndAWarning();
    void environmentChoosesTheFile();
    void replyCapUpToItsDefault_data();
    void replyCapUpToItsDefault();
    void serviceAddressesMustBeHttps_data();
    void serviceAddressesMustBeHttps();
    void extraCaIsTrustedBesideTheSystems();
};

// Runs after a failed test as well. A leftover variable or setting would otherwise decide which
// file or which CA the next test uses.
void TestAppSettings::cleanup() {
    qunsetenv("MARVIK_CONFIG");
    AppSettings::setCurrent(AppSettings());
}

void TestAppSettings::defaultsPointNowhereReal() {
    const AppSettings s;
    for (const QString &address : {s.apiBaseUrl, s.webBaseUrl, s.serviceWebUrl, s.helpPageUrl,
                                   s.messengerChannelUrl, s.installerDownloadUrl}) {
        const QUrl url(address);
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        // The .invalid top-level domain is reserved and never resolves, so a program running on
        // defaults cannot reach a real server by accident.
        QVERIFY2(url.host().endsWith(QLatin1String(".invalid")), qPrintable(address));
    }
    // The two web addresses differ in form: webBaseUrl carries the /web path, serviceWebUrl has no
    // path at all.
    QCOMPARE(QUrl(s.webBaseUrl).path(), QStringLiteral("/web"));
    QVERIFY(QUrl(s.serviceWebUrl).path().isEmpty());
    QVERIFY(s.softphoneServerHost.endsWith(QLatin1String(".invalid")));
    QCOMPARE(s.stunHosts.size(), 2);
    QVERIFY(!s.sipTrace);
    QVERIFY(!s.mediaTestSource);
    QVERIFY(s.extraCaFile.isEmpty());
    QVERIFY(s.iceLocalAddresses.isEmpty());
}

void TestAppSettings::fileOverridesOnlyItsKeys() {
    QStringList warnings;
    const AppSettings s =
        AppSettings::fromJson(R"({"apiBaseUrl": "https://127.0.0.1:8443", "sipTrace": true})", &warnings);
    // A file naming only some keys is valid and gives no warning.
    QCOMPARE(warnings, QStringList());
    QCOMPARE(s.apiBaseUrl, QStringLiteral("https://127.0.0.1:8443"));
    QVERIFY(s.sipTrace);
    // Keys missing from the file keep their defaults, for text and for lists alike.
    QCOMPARE(s.webBaseUrl, AppSettings().webBaseUrl);
    QCOMPARE(s.stunHosts, AppSettings().stunHosts);
}

void TestAppSettings::everyKeyIsRead() {
    QStringList warnings;
    const AppSettings s = AppSettings::fromJson(R"({
        "apiBaseUrl": "https://a.test", "webBaseUrl": "https://w.test/web", "serviceWebUrl": "https://w.test",
        "helpPageUrl": "https://h.test", "messengerChannelUrl": "https://m.test/chat",
        "softphoneServerHost": "sip.test", "stunHosts": ["s1.test", "s2.test"],
        "installerDownloadUrl": "https://d.test/marvik_installer.exe", "installerPublisher": "Test Signer",
        "installedUpdaterPath": "/opt/u", "sipTrace": true, "mediaTestSource": true,
        "iceGatherTimeoutMs": 500, "iceGatherAfterHostMs": 200, "iceLocalAddresses": ["127.0.0.1"], "extraCaFile": "/tmp/ca.pem",
        "replyMaxBytes": 1048576, "requestDeadlineMs": 30000})",
                                                &warnings);
    // An unknown key gives a warning, as the misspelt row below shows, so an empty list means that
    // each key in this JSON was recognised.
    QCOMPARE(warnings, QStringList());
    QCOMPARE(s.apiBaseUrl, QStringLiteral("https://a.test"));
    QCOMPARE(s.webBaseUrl, QStringLiteral("https://w.test/web"));
    QCOMPARE(s.serviceWebUrl, QStringLiteral("https://w.test"));
    QCOMPARE(s.helpPageUrl, QStringLiteral("https://h.test"));
    QCOMPARE(s.messengerChannelUrl, QStringLiteral("https://m.test/chat"));
    QCOMPARE(s.softphoneServerHost, QStringLiteral("sip.test"));
    // The list from the file replaces the default hosts; it is not appended to them.
    QCOMPARE(s.stunHosts, (QStringList{QStringLiteral("s1.test"), QStringLiteral("s2.test")}));
    QCOMPARE(s.installerDownloadUrl, QStringLiteral("https://d.test/marvik_installer.exe"));
    QCOMPARE(s.installerPublisher, QStringLiteral("Test Signer"));
    QCOMPARE(s.installedUpdaterPath, QStringLiteral("/opt/u"));
    QVERIFY(s.sipTrace);
    QVERIFY(s.mediaTestSource);
    QCOMPARE(s.iceGatherTimeoutMs, 500);
    QCOMPARE(s.iceGatherAfterHostMs, 200);
    QCOMPARE(s.iceLocalAddresses, QStringList{QStringLiteral("127.0.0.1")});
    QCOMPARE(s.extraCaFile, QStringLiteral("/tmp/ca.pem"));
    QCOMPARE(s.replyMaxBytes, 1048576);
    QCOMPARE(s.requestDeadlineMs, 30000);
}

void TestAppSettings::unusableFileGivesDefaultsAndAWarning_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("badKey");
    // badKey stays empty where the document as a whole is unusable, since there is no single key
    // to name.
    QTest::newRow("not json") << QByteArray("{apiBaseUrl: x") << QString();
    QTest::newRow("a list") << QByteArray("[1, 2]") << QString();
    // Empty content is treated like broken JSON and gives a warning, unlike an object that merely
    // lacks keys.
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("number for text") << QByteArray(R"({"apiBaseUrl": 5})") << "apiBaseUrl";
    QTest::newRow("text for bool") << QByteArray(R"({"sipTrace": "yes"})") << "sipTrace";
    // One wrong element rejects the whole list: "a" is not kept while 1 is dropped.
    QTest::newRow("mixed list") << QByteArray(R"({"stunHosts": ["a", 1]})") << "stunHosts";
    // The value 1.5 is refused, not rounded to 1 or 2.
    QTest::newRow("fraction for int") << QByteArray(R"({"iceGatherTimeoutMs": 1.5})") << "iceGatherTimeoutMs";
    // Key names are case-sensitive, so apiBaseURL is an unknown key and apiBaseUrl keeps its
    // default.
    QTest::newRow("misspelt key") << QByteArray(R"({"apiBaseURL": "https://x.test"})") << "apiBaseURL";
    QTest::newRow("negative int") << QByteArray(R"({"iceGatherTimeoutMs": -1})") << "iceGatherTimeoutMs";
}

void TestAppSettings::unusableFileGivesDefaultsAndAWarning() {
    QFETCH(QByteArray, json);
    QFETCH(QString, badKey);
    QStringList warnings;
    const AppSettings s = AppSettings::fromJson(json, &warnings);
    // Exactly one warning for each fault, so a single mistake is not reported twice.
    QCOMPARE(warnings.size(), 1);
    if (!badKey.isEmpty())
        QVERIFY(warnings.first().contains(badKey));
    const AppSettings d;
    // Compares every setting that a row tries to change, whichever row is running.
    QCOMPARE(s.apiBaseUrl, d.apiBaseUrl);
    QCOMPARE(s.sipTrace, d.sipTrace);
    QCOMPARE(s.stunHosts, d.stunHosts);
    QCOMPARE(s.iceGatherTimeoutMs, d.iceGatherTimeoutMs);
}

void TestAppSettings::environmentChoosesTheFile() {
    // Holds only while MARVIK_CONFIG is unset, so it has to come before the first qputenv.
    QCOMPARE(AppSettings::configPath(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/data/marvik.json"));
    QTemporaryDir dir;
    const QString path = writeFile(dir, "alt.json", R"({"softphoneServerHost": "sip.loopback.test"})");
    qputenv("MARVIK_CONFIG", QFile::encodeName(path));
    QCOMPARE(AppSettings::configPath(), path);
    // current() returns settings that were already loaded; changing the variable has no effect on
    // them until reload.
    AppSettings::reload();
    QCOMPARE(AppSettings::current().softphoneServerHost, QStringLiteral("sip.loopback.test"));

    // The previous reload left sip.loopback.test in place, so this step shows that a missing file
    // brings back the defaults and does not keep the old values.
    qputenv("MARVIK_CONFIG", QFile::encodeName(dir.filePath(QStringLiteral("missing.json"))));
    // Must be registered before reload. Qt Test also fails the test if the expected warning does
    // not appear.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^marvik settings: cannot read .*missing")));
    AppSettings::reload();
    QCOMPARE(AppSettings::current().softphoneServerHost, AppSettings().softphoneServerHost);
}

// Any smaller reply cap is taken, however far above the other numbers' range; a larger one never.
void TestAppSettings::replyCapUpToItsDefault_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("taken");
    // Taken from the defaults, so the boundary rows follow when the default cap changes.
    const qint64 cap = AppSettings().replyMaxBytes;
    QTest::newRow("600001") << qint64(600001) << true;
    QTest::newRow("the default") << cap << true;
    // The limit is inclusive: the default itself is accepted, one more byte is refused with a
    // warning.
    QTest::newRow("one over the default") << cap + 1 << false;
    QTest::newRow("negative") << qint64(-1) << false;
}

void TestAppSettings::replyCapUpToItsDefault() {
    QFETCH(qint64, value);
    QFETCH(bool, taken);
    QStringList warnings;
    // Puts the number into the JSON as text; the first row gives {"replyMaxBytes": 600001}.
    const AppSettings s = AppSettings::fromJson(
        QByteArray(R"({"replyMaxBytes": )") + QByteArray::number(value) + "}", &warnings);
    // taken stands for two things at once: no warning, and the value from the file in use. A
    // refused value such as -1 gives a warning and leaves the default.
    QCOMPARE(warnings.isEmpty(), taken);
    QCOMPARE(qint64(s.replyMaxBytes), taken ? value : qint64(AppSettings().replyMaxBytes));
}

void TestAppSettings::serviceAddressesMustBeHttps_data() {
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("web");
    // Key that the complaint must name; empty where both addresses are acceptable.
    QTest::addColumn<QString>("named");
    QTest::newRow("both https") << "https://a.test"
                                << "https://w.test/web" << QString();
    // QUrl lower-cases the scheme when parsing, so HTTPS counts as https.
    QTest::newRow("upper-case scheme") << "HTTPS://a.test"
                                       << "https://w.test/web" << QString();
    QTest::newRow("http api") << "http://a.test"
                              << "https://w.test/web"
                              << "apiBaseUrl";
    QTest::newRow("http web") << "https://a.test"
                              << "http://w.test/web"
                              << "webBaseUrl";
    // The right scheme is not enough: an address without a host is refused too.
    QTest::newRow("no host") << "https://"
                             << "https://w.test/web"
                             << "apiBaseUrl";
    // An empty address is a complaint as well, not a setting to be skipped.
    QTest::newRow("empty web") << "https://a.test" << QString() << "webBaseUrl";
}

void TestAppSettings::serviceAddressesMustBeHttps() {
    QFETCH(QString, api);
    QFETCH(QString, web);
    QFETCH(QString, named);
    AppSettings s;
    s.apiBaseUrl = api;
    s.webBaseUrl = web;
    // The result is empty when both addresses pass. Otherwise it begins with the key in double
    // quotes, for example "webBaseUrl", and only that beginning is compared.
    const QString insecure = s.insecureAddress();
    if (named.isEmpty())
        QCOMPARE(insecure, QString());
    else
        QVERIFY2(insecure.startsWith(QLatin1Char('"') + named + QLatin1Char('"')), qPrintable(insecure));
    // The defaults have to pass the same check, or a program without a settings file would be
    // refused.
    QCOMPARE(AppSettings().insecureAddress(), QString());
}

// One trust for every connection: the extra CA joins the system's, never replaces them.
void TestAppSettings::extraCaIsTrustedBesideTheSystems() {
    const auto ca = TestCa::create();
    QVERIFY(ca);
    AppSettings s;
    s.extraCaFile = ca->caCertPath();
    // Must come before serviceTls, which takes no argument and so depends on the current settings.
    AppSettings::setCurrent(s);
    const QSslConfiguration tls = serviceTls();
    // Adding a CA must not loosen the check of the server's certificate.
    QCOMPARE(tls.peerVerifyMode(), QSslSocket::VerifyPeer);
    const QList<QSslCertificate> trusted = tls.caCertificates();
    QVERIFY(trusted.contains(ca->caCertificate()));
    const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    // With an empty system list the loop below would pass without comparing anything.
    QVERIFY(!system.isEmpty());
    for (const QSslCertificate &certificate : system)
        QVERIFY(trusted.contains(certificate));
}

// No widgets are used, so a QCoreApplication is enough; applicationDirPath needs one to exist.
QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_app_settings.moc"
