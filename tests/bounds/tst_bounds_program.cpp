#include "test_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

// The host executable as installed (marvik and data/app.so): before its module starts, its
// process can no longer leave a core file behind, even where the user allows them.
class TstBoundsProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void programStartsWithCoreDumpsOff() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QFile::copy(marvik::test::binaryDir() + QStringLiteral("/marvik"),
                            dir.filePath(QStringLiteral("marvik"))));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data")));
        QVERIFY(
            QFile::copy(QStringLiteral(BOUNDS_PROBE_MODULE), dir.filePath(QStringLiteral("data/app.so"))));

        // Core files allowed as far as this user may: the program itself must turn them off.
        rlimit core{};
        QVERIFY(getrlimit(RLIMIT_CORE, &core) == 0);
        const rlimit allowed{core.rlim_max, core.rlim_max};
        QVERIFY(setrlimit(RLIMIT_CORE, &allowed) == 0);

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A display of its own: the single-instance rule would end a real program on this one.
        env.insert(QStringLiteral("DISPLAY"),
                   QStringLiteral(":marvik-test-%1").arg(QCoreApplication::applicationPid()));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        program.setProcessEnvironment(env);
        program.start(dir.filePath(QStringLiteral("marvik")), {});
        const bool ended = program.waitForFinished(30000);
        setrlimit(RLIMIT_CORE, &core);
        QVERIFY(ended);
        QCOMPARE(program.exitCode(), 0);
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("dumpable=0 core=0/0")), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TstBoundsProgram)
#include "tst_bounds_program.moc"
