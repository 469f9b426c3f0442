#include "file_mode.h"
#include "sign_in_fixture.h"
#include "sign_in_replies.h"

#include "controller/session_setup.h"
#include "util/preference.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The settings file holds the teacher's id, name, class and numbers: after the first sign-in it
// and its folder are the user's alone, whether the program made them or an older one did.
class TstBoundsSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsArePrivateAfterTheFirstSignIn_data() {
        QTest::addColumn<bool>("oldFile");
        QTest::newRow("first start") << false;
        QTest::newRow("file of an older version, readable by all") << true;
    }
    void settingsArePrivateAfterTheFirstSignIn() {
        QFETCH(bool, oldFile);
        SignInFixture f;
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("config/Tarnwell"));
        const QString ini = folder + QStringLiteral("/Marvik.ini");
        // What a desktop session usually has: new files readable by every user.
        const mode_t mask = ::umask(022);
        if (oldFile) {
            QVERIFY(QDir().mkpath(folder));
            QFile old(ini);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("[General]\nfont_size=14\n");
            old.close();
            QCOMPARE(fileMode(ini), 0644);
        }
        {
            Preference prefs(ini);
            Preference::setInstance(&prefs);
            SessionSetup::Origin origin;
            origin.form = SessionSetup::Form::Login;
            origin.userId = QStringLiteral("teacher01");
            origin.password = QStringLiteral("pw-1");
            QStringList errors;
            origin.errorPopup = [&errors](const QString &message) { errors << message; };
            const auto outcome =
                SessionSetup::run(replies::signedIn(replies::oneLine, replies::oneAccount), origin);
            Preference::setInstance(f.prefs.get());
            ::umask(mask);
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
            QCOMPARE(outcome, SessionSetup::Outcome::SignedIn);
            QCOMPARE(prefs.getUserId(), QStringLiteral("teacher01"));
        }
        QCOMPARE(fileMode(ini), 0600);
        QCOMPARE(fileMode(folder), 0700);
        QCOMPARE(fileMode(QFileInfo(ini).absolutePath() + QStringLiteral("/Marvik.key")), 0600);
    }
};

QTEST_MAIN(TstBoundsSettings)
#include "tst_bounds_settings.moc"
