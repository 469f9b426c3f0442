#include "account_fixture.h"
#include "doubles/process_launcher_double.h"
#include "fetched.h"

#include "network/data/result_version_check.h"
#include "ui/setting/version_info.h"
#include "ui/setting/version_info_controller.h"
#include "windows/update/open_installed_updater.h"
#include "windows/update/version_rule.h"

using marvik::sandbox::Reply;

namespace {

// A null string leaves the "version" key out of the reply altogether, which is how the "absent"
// row is made. An empty but non-null string would still be sent as "version": "".
marvik::data::ResultVersionCheck versionReply(const QString &version) {
    marvik::data::Json data = {{"seq", 6}, {"isForce", false}};
    if (!version.isNull())
        data["version"] = version.toStdString();
    return marvik::data::ResultVersionCheck::fromJson({{"resultCode", "000"}, {"resultData", data}});
}

// Gives an empty string both for a missing label and for a hidden one, so comparing with QString()
// means "the user does not see it". Visibility is judged relative to the page, not to the desktop.
QString shown(QWidget *page, const char *name) {
    auto *text = page->findChild<CustomText *>(QString::fromLatin1(name));
    return text && text->isVisibleTo(page) ? text->text() : QString();
}

} // namespace

// The version screen against the stand-in: the one version rule, and the updater behind "업데이트".
class TstAccountVersion : public QObject {
    Q_OBJECT
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<AccountFixture> a;
    marvik::platform::ProcessLauncherDouble launcher;
    marvik::platform::ProcessLauncher *previousLauncher = nullptr;

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        previousLauncher = setInstalledUpdaterLauncher(&launcher);
    }
    // Puts back what the setter returned, so the double is not left installed after this object is
    // destroyed.
    void cleanupTestCase() { setInstalledUpdaterLauncher(previousLauncher); }
    void init() {
        launcher.calls.clear();
        a = std::make_unique<AccountFixture>(*ca);
        QVERIFY(a->f.signIn(false));
    }
    void cleanup() { a.reset(); }

    // "changes" says whether the reply is taken over at all, and "update" whether needUpdate() is
    // then true. A refused reply leaves both version texts empty, even the installed one.
    void rule_data() {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<bool>("update");
        QTest::newRow("newer on the server") << "1.2.1"
                                             << "1.2.2" << true << true;
        QTest::newRow("equal") << "1.2.1"
                               << "1.2.1" << true << false;
        QTest::newRow("older on the server") << "1.2.1"
                                             << "1.1.9" << true << false;
        // As text "1.10.0" sorts before "1.9.0", because '1' is less than '9'. The parts must be
        // compared as numbers, where 10 is above 9.
        QTest::newRow("1.9.0 against 1.10.0") << "1.9.0"
                                              << "1.10.0" << true << true;
        // The second part decides here, 3 against 2, before the 10 is looked at. Comparing the
        // joined digits, 1210 against 130, would wrongly offer an update.
        QTest::newRow("1.2.10 against 1.3.0") << "1.3.0"
                                              << "1.2.10" << true << false;
        // The suffix is left out of the comparison only: latestVersion() still returns the full
        // "1.2.1+9".
        QTest::newRow("build number ignored") << "1.2.1"
                                              << "1.2.1+9" << true << false;
        QTest::newRow("absent") << "1.2.1" << QString() << true << false;
        QTest::newRow("unparsable") << "1.2.1"
                                    << "1.2.x" << false << false;
        // Cutting this down to 1.2.3 would make it newer than 1.2.1, so the expected false shows
        // that the whole reply is refused.
        QTest::newRow("five parts") << "1.2.1"
                                    << "1.2.3.4.5" << false << false;
    }
    void rule() {
        QFETCH(QString, installed);
        QFETCH(QString, server);
        VersionInfoController c;
        c.apply(versionReply(server), installed);
        const bool changes = fetched<bool>("changes");
        QCOMPARE(c.currentVersion(), changes ? installed : QString());
        QCOMPARE(c.latestVersion(), changes ? server : QString());
        QCOMPARE(c.needUpdate(), fetched<bool>("update"));
    }

    // Unlike a reply that merely lacks its version, one without resultData does not even set the
    // installed version.
    void replyWithoutDataChangesNothing() {
        VersionInfoController c;
        c.apply(marvik::data::ResultVersionCheck::fromJson({{"resultCode", "000"}}), QStringLiteral("1.2.1"));
        QCOMPARE(c.currentVersion(), QString());
        QCOMPARE(c.needUpdate(), false);
    }

    void screenOffersTheUpdater() {
        a->f.api.server->script(
            "GET", QStringLiteral("/app/version/windows"),
            Reply::envelope(QStringLiteral("000"), {}, R"({"seq":7,"version":"99.0.0","isForce":false})"));
        auto *screen = a->open(new VersionInfo);
        QCOMPARE(shown(screen, "versionHeadline"), QStringLiteral("최신 버전으로 업데이트하세요."));
        QCOMPARE(shown(screen, "versionLatest"), QStringLiteral("최신 버전 99.0.0"));
        QCOMPARE(shown(screen, "versionCurrent"),
                 QStringLiteral("현재 버전 ") + VersionRule::installedVersion());
        auto *update = screen->findChild<CInkWell *>(QStringLiteral("versionUpdateButton"));
        QVERIFY(update->isVisibleTo(screen));
        AccountFixture::tap(update);
        // One tap must give exactly one recorded launch, and the version screen must stay on top
        // afterwards.
        QCOMPARE(launcher.calls.size(), 1);
        QCOMPARE(launcher.calls.first().operation, QStringLiteral("openFile"));
        QCOMPARE(a->f.navigator->topPage(), screen);
    }

    void screenOnTheNewest() {
        auto *screen = a->open(new VersionInfo);
        QCOMPARE(a->f.api.server->requestsTo(QStringLiteral("/app/version/windows")).size(), 1);
        QCOMPARE(shown(screen, "versionHeadline"), QStringLiteral("최신 버전을 사용 중 입니다."));
        QCOMPARE(shown(screen, "versionLatest"), QString());
        QCOMPARE(shown(screen, "versionCurrent"),
                 QStringLiteral("현재 버전 ") + VersionRule::installedVersion());
        QVERIFY(!screen->findChild<CInkWell *>(QStringLiteral("versionUpdateButton"))->isVisibleTo(screen));
    }

    // A refused check never claims the newest version: the screen says the check failed and how
    // to try again.
    void failedCheckSaysSo() {
        a->f.api.server->script("GET", QStringLiteral("/app/version/windows"),
                                Reply::envelope(QStringLiteral("500"), QStringLiteral("점검 중입니다.")));
        auto *screen = a->open(new VersionInfo);
        // The whole log is compared, so the server's message must be reported exactly once and
        // nothing else with it.
        QCOMPARE(a->f.api.ui.log(), QStringList{QStringLiteral("error:점검 중입니다.")});
        QCOMPARE(shown(screen, "versionHeadline"), VersionInfoController::failedHeadline);
        // The label that otherwise holds the installed version carries the retry hint after a
        // failure.
        QCOMPARE(shown(screen, "versionCurrent"), VersionInfoController::failedHint);
        QVERIFY(!screen->findChild<CInkWell *>(QStringLiteral("versionUpdateButton"))->isVisibleTo(screen));
    }
};

QTEST_MAIN(TstAccountVersion)
#include "tst_account_version.moc"
