#include "test_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <optional>

// The host program as installed (marvik and data/app.so, a module that says "ready" and stays):
// two copies started 50 ms apart, ten times over; the newer one runs every time and the older one
// is gone, whichever of them looks first. Once as root and once as a normal user, whose copies are
// not dumpable, so that neither can read the other's /proc entries.
class TstEdgesNewestCopy : public QObject {
    Q_OBJECT
private:
    static constexpr int rounds = 10;
    static constexpr int apartMs = 50;
    static constexpr uid_t normalUser = 65534; // nobody

    QTemporaryDir dir;
    QString runtime;

    QString program() const { return dir.filePath(QStringLiteral("marvik")); }

    QProcess *start(std::optional<uid_t> asUser, const QString &display) {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOST_MODULE_MODE"), QStringLiteral("stay"));
        // A display of the suite's own: the rule must never reach a program on a real one.
        env.insert(QStringLiteral("DISPLAY"), display);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("HOME"), runtime);
        p->setProcessEnvironment(env);
        if (asUser) {
            const QString id = QString::number(*asUser);
            p->start(QStringLiteral("setpriv"),
                     {QStringLiteral("--reuid"), id, QStringLiteral("--regid"), id,
                      QStringLiteral("--clear-groups"), QStringLiteral("--"), program()});
        } else {
            p->start(program());
        }
        p->waitForStarted(10000);
        return p;
    }

    static bool saidReady(QProcess *p) {
        while (p->canReadLine())
            if (p->readLine().trimmed() == "ready")
                return true;
        return false;
    }

    static void end(QProcess *p) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
        delete p;
    }

    // A runtime folder of the user's own, as a session gives one.
    bool makeRuntime(uid_t owner) {
        runtime = dir.filePath(QStringLiteral("runtime-%1").arg(owner));
        return QDir().mkpath(runtime) && chown(QFile::encodeName(runtime).constData(), owner, owner) == 0 &&
               QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // Readable by the normal user too.
        QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ReadOther |
                                              QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        QVERIFY(QFile::copy(marvik::test::binaryDir() + QStringLiteral("/marvik"), program()));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data")));
        QVERIFY(QFile::copy(QStringLiteral(HOST_TEST_MODULE), dir.filePath(QStringLiteral("data/app.so"))));
        for (const QString &path :
             {dir.filePath(QStringLiteral("data")), program(), dir.filePath(QStringLiteral("data/app.so"))})
            QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOther | QFile::ExeOther);
    }

    void newestOfTwoCopiesRuns_data() {
        QTest::addColumn<bool>("asNormalUser");
        QTest::newRow("root") << false;
        QTest::newRow("normal user, copies not dumpable") << true;
    }
    void newestOfTwoCopiesRuns() {
        QFETCH(bool, asNormalUser);
        std::optional<uid_t> asUser;
        if (geteuid() == 0 && asNormalUser) {
            QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty(),
                     "setpriv (util-linux) is missing: no way to run the copies as a normal user");
            asUser = normalUser;
        } else if (geteuid() != 0 && !asNormalUser) {
            QSKIP("the suite runs as a normal user: the copies cannot run as root");
        }
        QVERIFY(makeRuntime(asUser.value_or(geteuid())));
        const QString display = QStringLiteral(":marvik-edges-%1-%2")
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(asNormalUser ? 2 : 1);

        for (int round = 1; round <= rounds; ++round) {
            QProcess *older = start(asUser, display);
            QTest::qWait(apartMs); // the stimulus: two starts this far apart
            QProcess *newer = start(asUser, display);
            bool ready = false;
            QVERIFY2(
                QTest::qWaitFor(
                    [&] {
                        ready = ready || saidReady(newer);
                        return ready && older->state() == QProcess::NotRunning;
                    },
                    30000),
                qPrintable(QStringLiteral("round %1: %2")
                               .arg(round)
                               .arg(ready ? QStringLiteral("the older copy still runs")
                                          : QStringLiteral("the newer copy did not come up (%1)")
                                                .arg(QString::fromUtf8(newer->readAllStandardError())))));
            QVERIFY2(newer->state() == QProcess::Running, qPrintable(QStringLiteral("round %1").arg(round)));
            if (asUser) {
                // Its entries are closed to its own user: the rule cannot read the older copy's.
                const QFileInfo environ(QStringLiteral("/proc/%1/environ").arg(newer->processId()));
                QCOMPARE(environ.ownerId(), 0u);
            }
            end(older);
            end(newer);
        }
    }
};

QTEST_GUILESS_MAIN(TstEdgesNewestCopy)
#include "tst_edges_newest_copy.moc"
