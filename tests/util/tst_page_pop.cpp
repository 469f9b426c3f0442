/*
 * Calls Util::marvikPagePop with page keys and checks what reaches the launcher. Two process-wide
 * objects steer the result: the current AppSettings give the base addresses and the Preference
 * instance gives the login values. Both are set once in initTestCase and put back in
 * cleanupTestCase. Each test installs its own recording launcher for its scope, makes the call,
 * then reads back which addresses were checked, launched or printed.
 */
#include "doubles/recording_url_launcher.h"
#include "scoped.h"

#include "platform/url_launcher.h"
#include "util/app_settings.h"
#include "util/preference.h"
#include "util/widgets/util.h"

#include "stdout_capture.h"

#include <QtTest>

namespace {

// Its Base64 form holds "+", "/" and "=", which the page addresses carry unescaped.
const QString kPassword = QStringLiteral("++?+/>=");
// Digits only, so any trouble with escaping comes from the password and not from this value.
const QString kUserId = QStringLiteral("01012345678");

} // namespace

class TestPagePop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other slots; everyPageKey then runs once for each row of
    // everyPageKey_data.
    void initTestCase();
    void cleanupTestCase();
    void everyPageKey_data();
    void everyPageKey();
    void emptyCredentialsGiveEmptyValues();
    void unopenableAddressIsPrintedWithoutCredentials();

private:
    // Declared before m_pref, so it is destroyed after it and the folder outlives the store that
    // keeps its file there.
    QTemporaryDir m_dir;
    std::unique_ptr<Preference> m_pref;
};

void TestPagePop::initTestCase() {
    QVERIFY(m_dir.isValid());
    // These three checks guard the test data itself: with a password whose Base64 form lacked one
    // of these characters, the later checks for unescaped text would prove less. Seven bytes make
    // two full groups of three and one left over, hence the "==" at the end.
    QVERIFY(QString::fromLatin1(kPassword.toUtf8().toBase64()).contains(QLatin1Char('+')));
    QVERIFY(QString::fromLatin1(kPassword.toUtf8().toBase64()).contains(QLatin1Char('/')));
    QVERIFY(QString::fromLatin1(kPassword.toUtf8().toBase64()).contains(QLatin1Char('=')));
    AppSettings settings;
    settings.webBaseUrl = QStringLiteral("https://web.test.invalid/web");
    settings.helpPageUrl = QStringLiteral("https://help.test.invalid/manual");
    AppSettings::setCurrent(settings);
    m_pref = std::make_unique<Preference>(m_dir.filePath(QStringLiteral("Marvik.ini")));
    // Only a raw pointer is handed over; m_pref stays the owner.
    Preference::setInstance(m_pref.get());
    QVERIFY(m_pref->setUserId(kUserId));
    QVERIFY(m_pref->setUserPassword(kPassword));
}

void TestPagePop::cleanupTestCase() {
    // Withdraws the pointer while m_pref is still alive, since the store is destroyed with the
    // test object afterwards.
    Preference::setInstance(nullptr);
    AppSettings::setCurrent(AppSettings());
}

void TestPagePop::everyPageKey_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("address");
    // True where the address must carry the user id and password as a query.
    QTest::addColumn<bool>("credentials");
    const QString web = QStringLiteral("https://web.test.invalid/web");
    QTest::newRow("homepage") << "homepage" << web + QStringLiteral("/main") << false;
    QTest::newRow("withdrawal") << "withdrawal" << web + QStringLiteral("/mobile/withdrawal") << true;
    QTest::newRow("idea") << "idea" << web + QStringLiteral("/idea/ideaMobileProposal") << true;
    QTest::newRow("point") << "point" << web + QStringLiteral("/mnt/marvikPointMobileMnt") << true;
    QTest::newRow("help") << "help" << QStringLiteral("https://help.test.invalid/manual") << false;
    QTest::newRow("notice") << "notice" << web + QStringLiteral("/customer/notice") << false;
    QTest::newRow("sendToTeacher") << "sendToTeacher" << web + QStringLiteral("/mobile/sendToTeacher_b")
                                   << true;
    // A key with no page of its own, like the empty key below, opens the bare base address with no
    // path added.
    QTest::newRow("unknown") << "nothing-like-it" << web << false;
    QTest::newRow("empty key") << "" << web << false;
}

void TestPagePop::everyPageKey() {
    QFETCH(QString, key);
    QFETCH(QString, address);
    QFETCH(bool, credentials);
    marvik::platform::RecordingUrlLauncher launcher;
    // Declared after the launcher, so the installation ends before the launcher is destroyed.
    Scoped<marvik::platform::UrlLauncher> installed(&launcher);
    const QString printed = captureStdout([&] { Util::marvikPagePop(key); });
    // A failed QCOMPARE returns from the test, so first() below is not reached with an empty list.
    QCOMPARE(launcher.launched.size(), 1);
    const QUrl url = launcher.launched.first();
    // The address was asked about exactly once, and the one launched is the same, query included.
    QCOMPARE(launcher.checked, launcher.launched);
    // The query is cut off here so that rows with and without credentials share one comparison.
    QCOMPARE(url.adjusted(QUrl::RemoveQuery).toString(), address);
    QVERIFY(printed.isEmpty());
    if (!credentials) {
        QVERIFY(!url.hasQuery());
        return;
    }
    // The Base64 texts as they are, as the page addresses' rule writes them: nothing escaped.
    const QByteArray query =
        "loginId=" + kUserId.toUtf8().toBase64() + "&loginPw=" + kPassword.toUtf8().toBase64();
    QCOMPARE(url.query(QUrl::FullyEncoded).toLatin1(), query);
    // What a browser would be handed keeps them so too.
    QVERIFY(url.toEncoded().endsWith('?' + query));
}

void TestPagePop::emptyCredentialsGiveEmptyValues() {
    Preference empty(m_dir.filePath(QStringLiteral("empty.ini")));
    Preference::setInstance(&empty);
    marvik::platform::RecordingUrlLauncher launcher;
    Scoped<marvik::platform::UrlLauncher> installed(&launcher);
    Util::marvikPagePop(QStringLiteral("point"));
    // Put back before the comparisons: a failing one returns at once and would leave the instance
    // pointing at a destroyed local store.
    Preference::setInstance(m_pref.get());
    QCOMPARE(launcher.launched.size(), 1);
    // Both names stay in the query with nothing after "=", instead of being dropped.
    QCOMPARE(launcher.launched.first().query(QUrl::FullyEncoded), QStringLiteral("loginId=&loginPw="));
}

void TestPagePop::unopenableAddressIsPrintedWithoutCredentials() {
    marvik::platform::RecordingUrlLauncher launcher;
    // Makes the launcher refuse the address, which leads marvikPagePop to print instead of launch.
    launcher.canLaunchResult = false;
    Scoped<marvik::platform::UrlLauncher> installed(&launcher);
    const QString printed = captureStdout([] { Util::marvikPagePop(QStringLiteral("idea")); });
    QVERIFY(launcher.launched.isEmpty());
    QCOMPARE(launcher.checked.size(), 1);
    // trimmed() takes off the line end; the rest must match exactly, so the printed address has no
    // query.
    QCOMPARE(printed.trimmed(),
             QStringLiteral(">>>>>>>>>> Can't launch https://web.test.invalid/web/idea/ideaMobileProposal"));
    const QString b64 = QString::fromLatin1(kPassword.toUtf8().toBase64());
    QVERIFY(!printed.contains(b64) && !printed.contains(QString::fromLatin1(QUrl::toPercentEncoding(b64))));
}

QTEST_GUILESS_MAIN(TestPagePop)
#include "tst_page_pop.moc"
