#include "loopback_service.h"
#include "test_paths.h"
#include "x_desktop.h"

#include "util/preference.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The program as built (build/marvik with data/app.so, its own window and window control) on a
// real X server, signed in against the stand-in and registered on Kamailio: two Escapes on the
// home screen within 2 s end it as the tray's "종료" does. Listening stops, so the REGISTER with
// expires 0 reaches Kamailio and the registrar forgets the teacher; then the process exits with 0.
class TstEdgesQuit : public QObject {
    Q_OBJECT
private:
    LoopbackService service;
    QTemporaryDir home;
    XDesktop desktop;
    QProcess program;

    bool registered() { return !service.kamailio.contacts(service.seed.sipNumber).isEmpty(); }

    bool askedForUnread(qsizetype from) const {
        const auto requests = service.server.requests();
        for (qsizetype i = from; i < requests.size(); ++i)
            if (requests[i].path.startsWith(QStringLiteral("/message/unReadCount/")))
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(home.isValid());
        const QString started = service.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        const QString up = desktop.start(home.path());
        QVERIFY2(up.isEmpty(), qPrintable(up));
        // The program signs in by itself with the stored id and password, as after a restart.
        Preference stored(desktop.settingsFile());
        stored.setUserId(service.seed.userId);
        stored.setUserPassword(service.seed.password);
    }

    void cleanupTestCase() {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    void secondBackOnTheHomeScreenEndsTheProgram() {
        QProcessEnvironment env = desktop.environment();
        env.insert(QStringLiteral("MARVIK_CONFIG"), qEnvironmentVariable("MARVIK_CONFIG"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        const qsizetype before = service.server.requests().size();
        program.start(marvik::test::binaryDir() + QStringLiteral("/marvik"));
        QVERIFY(program.waitForStarted(10000));
        std::optional<XDesktop::Window> window;
        QVERIFY2(
            QTest::qWaitFor(
                [&] {
                    return (window = desktop.shownWindow(QStringLiteral("marvik"), {324, 720})).has_value();
                },
                30000),
            "the program's window did not show");
        QVERIFY2(QTest::qWaitFor([&] { return askedForUnread(before); }, 30000),
                 "the program did not reach the home screen");
        QVERIFY2(QTest::qWaitFor([&] { return registered(); }, 30000), "the program did not register");

        // Back, and Back again 400 ms later: the notice "한번 더 뒤로가기를 누르시면 종료 됩니다."
        // between them, then the end.
        desktop.keys(*window, {QStringLiteral("Escape"), QStringLiteral("Escape")}, 400);
        QVERIFY2(program.waitForFinished(20000), "the program still runs after the second Back");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The program is gone, its WebSocket with it: only the un-REGISTER can have emptied the
        // registrar, which keeps contacts over a lost connection.
        QVERIFY2(QTest::qWaitFor([&] { return !registered(); }, 5000),
                 qPrintable(service.kamailio.contacts(service.seed.sipNumber).join(u' ')));
    }
};

QTEST_GUILESS_MAIN(TstEdgesQuit)
#include "tst_edges_quit.moc"
