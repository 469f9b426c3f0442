/*
 * Copies the built host program into a temporary folder, runs it there as a child process and
 * judges it by its exit code and output. installModule puts the module in place or takes it away,
 * and run supplies the environment and waits for the end. The tests share one folder, so a test
 * sets the module state before it calls run.
 */
#include "test_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the real host executable from a folder laid out as installed: marvik and data/app.so.
class TstHostProcess : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;

    // Blocks for up to 20 s and kills a host that is still running then. The mode is inserted even
    // when none is given, so a value inherited from the caller's environment cannot reach the
    // child.
    QProcess *run(const QStringList &arguments, const QString &mode = {}) {
        auto *process = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOST_MODULE_MODE"), mode);
        // A display of its own: the single-instance rule would end a real program on this one.
        env.insert(QStringLiteral("DISPLAY"),
                   QStringLiteral(":marvik-test-%1").arg(QCoreApplication::applicationPid()));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process->setProcessEnvironment(env);
        process->start(dir.filePath(QStringLiteral("marvik")), arguments);
        if (!process->waitForFinished(20000))
            process->kill();
        return process;
    }

    void installModule(bool present) {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        // QFile::copy does not overwrite, so the old module has to go first. The removal alone
        // gives the case without a module.
        QFile::remove(dir.filePath(QStringLiteral("data/app.so")));
        if (present)
            QVERIFY(
                QFile::copy(QStringLiteral(HOST_TEST_MODULE), dir.filePath(QStringLiteral("data/app.so"))));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QVERIFY(QFile::copy(marvik::test::binaryDir() + QStringLiteral("/marvik"),
                            dir.filePath(QStringLiteral("marvik"))));
    }

    void passesArgumentsWithoutProgramNameAndExitsZeroWhenTheWindowGoes() {
        installModule(true);
        QProcess *p = run({QStringLiteral("one"), QStringLiteral("two words")});
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("window=1 channel=diviradivAzaraza")), qPrintable(out));
        // The brackets show that an argument with a space arrives in one piece. The count of 2
        // below proves that the program name was not passed as a third.
        QVERIFY(out.contains(QStringLiteral("arg=[one]\narg=[two words]\n")));
        QCOMPARE(out.count(QStringLiteral("arg=")), 2);
    }

    void exitsOneWithoutAModule() {
        installModule(false);
        QProcess *p = run({});
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 1);
    }

    void exitsOneWhenTheModuleCannotStart() {
        installModule(true);
        // The module file is there this time, so the exit code 1 comes from its failed start and
        // not from a missing file.
        QProcess *p = run({}, QStringLiteral("fail"));
        QCOMPARE(p->exitCode(), 1);
    }
};

QTEST_GUILESS_MAIN(TstHostProcess)
#include "tst_host_process.moc"
