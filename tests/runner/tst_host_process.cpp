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

    QProcess *run(const QStringList &arguments, const QString &mode = {}) {
        auto *process = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOST_MODULE_MODE", mode);
        // A display of its own: the single-instance rule would end a real program on this one.
        env.insert("DISPLAY", QStringLiteral(":marvik-test-%1").arg(QCoreApplication::applicationPid()));
        env.remove("WAYLAND_DISPLAY");
        process->setProcessEnvironment(env);
        process->start(dir.filePath("marvik"), arguments);
        if (!process->waitForFinished(20000))
            process->kill();
        return process;
    }

    void installModule(bool present) {
        QDir(dir.path()).mkpath("data");
        QFile::remove(dir.filePath("data/app.so"));
        if (present)
            QVERIFY(QFile::copy(HOST_TEST_MODULE, dir.filePath("data/app.so")));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QVERIFY(QFile::copy(marvik::test::binaryDir() + QStringLiteral("/marvik"), dir.filePath("marvik")));
    }

    void passesArgumentsWithoutProgramNameAndExitsZeroWhenTheWindowGoes() {
        installModule(true);
        QProcess *p = run({"one", "two words"});
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        QVERIFY2(out.contains("window=1 channel=diviradivAzaraza"), qPrintable(out));
        QVERIFY(out.contains("arg=[one]\narg=[two words]\n"));
        QCOMPARE(out.count("arg="), 2);
    }

    void exitsOneWithoutAModule() {
        installModule(false);
        QProcess *p = run({});
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 1);
    }

    void exitsOneWhenTheModuleCannotStart() {
        installModule(true);
        QProcess *p = run({}, "fail");
        QCOMPARE(p->exitCode(), 1);
    }
};

QTEST_GUILESS_MAIN(TstHostProcess)
#include "tst_host_process.moc"
