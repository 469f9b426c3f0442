/*
 * Checks which addresses the desktop launcher accepts, and how a test double takes its place. The
 * first test only asks canLaunch, so nothing is opened on the machine running it. The second nests
 * two Scoped installations and checks that each one, when it ends, brings back the launcher that
 * was there before.
 */
#include "doubles/recording_url_launcher.h"
#include "scoped.h"

#include "platform/url_launcher.h"

#include <QtTest>

using marvik::platform::DesktopUrlLauncher;
using marvik::platform::RecordingUrlLauncher;
using marvik::platform::UrlLauncher;

class TestUrlLauncher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void desktopLauncherHandsOnOnlySafeAddresses_data();
    void desktopLauncherHandsOnOnlySafeAddresses();
    void testDoubleIsInstalledForAScope();
};

void TestUrlLauncher::desktopLauncherHandsOnOnlySafeAddresses_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("allowed");
    // Static because the rows are used after this function has returned; a local file would
    // already be deleted when canLaunch looks for it.
    static QTemporaryFile existing;
    QVERIFY(existing.open());
    QTest::newRow("https") << QUrl(QStringLiteral("https://www.example.invalid/web/main")) << true;
    QTest::newRow("http") << QUrl(QStringLiteral("http://www.example.invalid")) << true;
    QTest::newRow("mailto") << QUrl(QStringLiteral("mailto:teacher@example.invalid")) << true;
    QTest::newRow("existing file") << QUrl::fromLocalFile(existing.fileName()) << true;
    QTest::newRow("missing file") << QUrl::fromLocalFile(QStringLiteral("/nonexistent/marvik_installer.exe"))
                                  << false;
    // The folder exists, so existence alone is not enough for a file address.
    QTest::newRow("folder") << QUrl::fromLocalFile(QDir::tempPath()) << false;
    QTest::newRow("UNC file") << QUrl(QStringLiteral("file://server/share/x.exe")) << false;
    QTest::newRow("https without host") << QUrl(QStringLiteral("https:///path")) << false;
    // Has no scheme at all, so it is refused before any question of a file arises.
    QTest::newRow("bare program") << QUrl(QStringLiteral("calc.exe")) << false;
    QTest::newRow("javascript") << QUrl(QStringLiteral("javascript:alert(1)")) << false;
    QTest::newRow("smb") << QUrl(QStringLiteral("smb://server/share")) << false;
    QTest::newRow("custom handler") << QUrl(QStringLiteral("marvikcall://01012345678")) << false;
    QTest::newRow("empty") << QUrl() << false;
}

void TestUrlLauncher::desktopLauncherHandsOnOnlySafeAddresses() {
    QFETCH(QUrl, url);
    QFETCH(bool, allowed);
    QCOMPARE(DesktopUrlLauncher().canLaunch(url), allowed);
}

void TestUrlLauncher::testDoubleIsInstalledForAScope() {
    // Kept as a pointer so the end of the test can show that the same object is back, not just one
    // of the same type.
    UrlLauncher *desktop = &UrlLauncher::instance();
    QVERIFY(dynamic_cast<DesktopUrlLauncher *>(desktop));
    RecordingUrlLauncher outer;
    {
        // Each guard is declared after its launcher and so ends first; the instance never points
        // at a destroyed double.
        Scoped<UrlLauncher> a(&outer);
        RecordingUrlLauncher inner;
        {
            Scoped<UrlLauncher> b(&inner);
            QCOMPARE(&UrlLauncher::instance(), &inner);
        }
        QCOMPARE(&UrlLauncher::instance(), &outer);
        QVERIFY(UrlLauncher::instance().launch(QUrl(QStringLiteral("https://x.invalid"))));
    }
    QCOMPARE(&UrlLauncher::instance(), desktop);
    // Holds only the launch made after the inner scope ended, and is still readable because outer
    // outlives its installation.
    QCOMPARE(outer.launched.size(), 1);
}

QTEST_GUILESS_MAIN(TestUrlLauncher)
#include "tst_url_launcher.moc"
