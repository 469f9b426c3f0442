/*
 * Runs the built sandbox program as a child process and checks its command line, its output and
 * its exit codes. The first test reads the address from the output, loads the CA file that the
 * program wrote, signs in over HTTPS and then stops the program. The second gives an incomplete
 * certificate option and expects the program to end by itself.
 */
#include "https_client.h"
#include "test_paths.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The `sandbox` program makes its own CA at start, listens on 127.0.0.1 and signs the seeded
// teacher in; a client that trusts the CA it wrote can use it.
class TestSandboxProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void servesSeededDataWithItsOwnCa();
    void refusesHalfACertificate();
};

void TestSandboxProgram::servesSeededDataWithItsOwnCa() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString caPath = dir.filePath(QStringLiteral("ca.pem"));
    QProcess program;
    // Port 0 lets the system pick a free port, so the real one has to be read from the output.
    program.start(marvik::test::binaryDir() + QStringLiteral("/sandbox"),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--ca-out"), caPath,
                   QStringLiteral("--sip-wss-url"), QStringLiteral("wss://127.0.0.1:19443"),
                   QStringLiteral("--user-id"), QStringLiteral("01099990000")});
    QVERIFY(program.waitForStarted());
    QString out;
    QRegularExpressionMatch listening;
    // The condition is evaluated again and again, and the comma expression first adds new output
    // to out. Output may come in pieces, so the match runs on all text so far. Waiting for the
    // password line as well makes sure the checks below see the whole start message.
    QTRY_VERIFY_WITH_TIMEOUT(
        (out += QString::fromUtf8(program.readAllStandardOutput()),
         (listening =
              QRegularExpression(QStringLiteral("listening on (https://127\\.0\\.0\\.1:\\d+)")).match(out))
                 .hasMatch() &&
             out.contains(QStringLiteral("password"))),
        30000);
    QVERIFY(out.contains(QStringLiteral("CA certificate: ") + caPath));
    QVERIFY(out.contains(QStringLiteral("01099990000")));

    QFile caFile(caPath);
    QVERIFY(caFile.open(QIODevice::ReadOnly));
    HttpsClient client{QSslCertificate(caFile.readAll())};
    // Group 1 is the address with the port that was really taken.
    const QString base = listening.captured(1);
    // The id is the one from --user-id. No password was given on the command line, so this one
    // must be the program's default.
    const Exchange signIn = client.send(
        client.request(QUrl(base + QStringLiteral("/authorize/pc-user?loginId=01099990000&loginPw=sandbox1234"
                                                  "&pushToken=&osType=PC"))),
        "POST");
    QCOMPARE(signIn.status, 200);
    QVERIFY(signIn.body.contains("\"resultCode\":\"000\""));
    // The address given with --sip-wss-url must come back in the account data.
    QVERIFY(signIn.body.contains("wss://127.0.0.1:19443"));

    // On Unix this sends SIGTERM, which the program must handle: an unhandled signal would show as
    // CrashExit below.
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    // A clean stop on SIGTERM, so the folder with the made key is removed.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(program.readAllStandardOutput().contains("sandbox stopped"));
}

void TestSandboxProgram::refusesHalfACertificate() {
    QProcess program;
    program.start(marvik::test::binaryDir() + QStringLiteral("/sandbox"),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--cert"),
                   QStringLiteral("/nonexistent.pem")});
    QVERIFY(program.waitForFinished(10000));
    // The message names both options, so the refusal is about the missing --key and not about the
    // file that does not exist.
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(program.readAllStandardError().contains("--cert and --key"));
}

QTEST_GUILESS_MAIN(TestSandboxProgram)
#include "tst_sandbox_program.moc"
