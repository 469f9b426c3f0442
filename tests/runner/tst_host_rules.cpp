/*
 * Tests two rules of the host. For the single-instance rule, startCopy runs copies of a small
 * probe program under chosen names, folders and displays, and the test watches which of them end.
 * For the text limit, a BridgeHost sends text over a channel pair and the app end records what
 * arrives. Probe processes are kept in one list, which cleanup empties after a test function or
 * data row.
 */
#include "platform/bridge_channel.h"
#include "runner/bridge_host.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "test_paths.h"

using marvik::platform::MethodChannel;

// The portable host's rules that need no display: which copies the newest one ends, and how the
// SetCalling text is cut to the copy-data limit.
class TstHostRules : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QList<QProcess *> started;

    // A copy of the probe under a test-only name; started, and ready once its rule has run.
    QProcess *startCopy(const QString &folder, const QString &name, const QString &display) {
        QDir(dir.path()).mkpath(folder);
        const QString path = dir.filePath(folder + QStringLiteral("/") + name);
        // QFile::copy fails on an existing target, so a copy made earlier is used again.
        if (!QFile::exists(path))
            QFile::copy(marvik::test::binaryDir() + QStringLiteral("/tst_instance_probe"), path);
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p->setProcessEnvironment(env);
        p->start(path);
        // Listed before the wait, so that cleanup also ends a copy that never got ready.
        started << p;
        // An early exit ends the wait too, so a probe that dies at once does not use up the 20 s.
        // The line read below then tells the two cases apart.
        const bool ready =
            p->waitForStarted(20000) &&
            QTest::qWaitFor([p] { return p->canReadLine() || p->state() != QProcess::Running; }, 20000);
        if (!ready || p->readLine().trimmed() != "ready")
            qWarning() << "copy" << path << "did not get ready";
        return p;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir.isValid()); }
    // Processes are ended before they are deleted, and the list is cleared so that the next
    // cleanup does not touch deleted objects.
    void cleanup() {
        for (QProcess *p : started) {
            p->kill();
            p->waitForFinished(5000);
        }
        qDeleteAll(started);
        started.clear();
    }

    // The newer copy shares both name (apart from case) and display with the first one only. The
    // second differs in name and the third in display, so those two must live on.
    void newestCopyEndsTheOlderOnes() {
        QProcess *older =
            startCopy(QStringLiteral("a"), QStringLiteral("mvk-instance-test"), QStringLiteral(":4101"));
        QProcess *otherName =
            startCopy(QStringLiteral("c"), QStringLiteral("mvk-instance-other"), QStringLiteral(":4101"));
        QProcess *otherDisplay =
            startCopy(QStringLiteral("d"), QStringLiteral("mvk-instance-test"), QStringLiteral(":4102"));
        // Both must still run at this point, or their state after the newer copy starts would
        // prove nothing.
        QVERIFY(older->state() == QProcess::Running);
        QVERIFY(otherDisplay->state() == QProcess::Running);

        // The same file name in other letters, from another folder, on the first display.
        QProcess *newer =
            startCopy(QStringLiteral("b"), QStringLiteral("MVK-Instance-TEST"), QStringLiteral(":4101"));
        // The end may already have been seen while the newer copy got ready.
        QTRY_COMPARE_WITH_TIMEOUT(older->state(), QProcess::NotRunning, 20000);
        // Qt reports CrashExit for a process ended by a signal, so the older copy was ended from
        // outside and did not return by itself.
        QCOMPARE(older->exitStatus(), QProcess::CrashExit);
        QCOMPARE(newer->state(), QProcess::Running);
        QCOMPARE(otherName->state(), QProcess::Running);
        QCOMPARE(otherDisplay->state(), QProcess::Running);
    }

    void setCallingIsCutAtACharacter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("passed");
        const QString hangul = QStringLiteral("\uD55C");   // 3 bytes in UTF-8
        const QString face = QStringLiteral("\U0001F600"); // 4 bytes
        QTest::newRow("short") << "010-1234-5678"
                               << "010-1234-5678";
        QTest::newRow("ASCII, 259 bytes") << QString(259, QLatin1Char('a')) << QString(259, QLatin1Char('a'));
        QTest::newRow("ASCII, longer") << QString(300, QLatin1Char('a')) << QString(259, QLatin1Char('a'));
        // 86 characters of 3 bytes make 258 bytes. One more would make 261, which is over 259, so
        // the next row also keeps 86.
        QTest::newRow("Hangul, 258 bytes fit") << hangul.repeated(86) << hangul.repeated(86);
        QTest::newRow("Hangul, the 87th would split") << hangul.repeated(100) << hangul.repeated(86);
        // 1 + 86 * 3 = 259 bytes, so here the cut text fills the limit exactly.
        QTest::newRow("Hangul after one letter")
            << QStringLiteral("a") + hangul.repeated(100) << QStringLiteral("a") + hangul.repeated(86);
        // 64 * 4 = 256 bytes, and a 65th face would need 260. A face is two QChars in a QString,
        // so a cut by QChar could split it.
        QTest::newRow("4-byte, 256 bytes fit") << face.repeated(70) << face.repeated(64);
        // 3 + 64 * 4 = 259 bytes, again exactly the limit.
        QTest::newRow("4-byte after three letters")
            << QStringLiteral("abc") + face.repeated(70) << QStringLiteral("abc") + face.repeated(64);
        // Empty text must still arrive as one call, since the test waits for one.
        QTest::newRow("empty") << QString() << QString();
    }
    void setCallingIsCutAtACharacter() {
        QFETCH(QString, text);
        QFETCH(QString, passed);
        QWidget window;
        auto [hostEnd, appEnd] = MethodChannel::createPair(marvik::platform::bridgeChannelName);
        BridgeHost host(&window, std::move(hostEnd), 3600 * 1000);
        QStringList received;
        // Set before the host sends, so that the call finds a handler. It records the text and
        // answers with success.
        appEnd->setMethodCallHandler([&](const marvik::platform::MethodCall &call, auto result) {
            received << call.arguments.toString();
            result->success();
        });
        host.invokeSetCalling(text);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received[0], passed);
        QVERIFY(received[0].toUtf8().size() <= 259);
    }
};

QTEST_MAIN(TstHostRules)
#include "tst_host_rules.moc"
