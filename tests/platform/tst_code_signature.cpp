#include "doubles/code_signature_double.h"

#include "platform/code_signature_osslsigncode.h"
#include "test_ca.h"
#include "tiny_pe.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace marvik::platform;

namespace {

const QString kPublisher = QStringLiteral("Tarnwell Inc.");

bool run(const QString &dir, const QString &program, const QStringList &args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << program << args.join(u' ') << "failed:" << p.readAll();
        return false;
    }
    return true;
}

bool writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

class TestCodeSignature : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void verifiesSignerAndIntegrity_data();
    void verifiesSignerAndIntegrity();
    void systemStoreDoesNotTrustTheTestCa();
    void missingToolIsAnError();
    void answerSkipsAGoneContext();
    void readsTheSignerCommonName_data();
    void readsTheSignerCommonName();
    void doubleAnswersFromItsTable();

private:
    // A code-signing certificate for cn, issued by the test CA or self-signed.
    bool makeSigner(const QString &name, const QString &cn, bool byTestCa);
    bool sign(const QString &signer, const QString &in, const QString &out);
    QString path(const QString &name) const { return m_dir.filePath(name); }
    CodeSignatureResult check(CodeSignatureVerifier &v, const QString &file, const QString &publisher);

    std::unique_ptr<TestCa> m_ca;
    QTemporaryDir m_dir;
};

bool TestCodeSignature::makeSigner(const QString &name, const QString &cn, bool byTestCa) {
    const QString ext = path(name + QStringLiteral(".ext"));
    if (!writeFile(ext, "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                        "extendedKeyUsage=codeSigning\n"))
        return false;
    const QString key = path(name + QStringLiteral(".key")), pem = path(name + QStringLiteral(".pem"));
    const QString subject = QStringLiteral("/C=KR/O=Tarnwell/CN=") + cn;
    if (!byTestCa)
        return run(m_dir.path(), QStringLiteral("openssl"),
                   {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
                    QStringLiteral("-out"), pem, QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-subj"), subject, QStringLiteral("-addext"),
                    QStringLiteral("extendedKeyUsage=codeSigning")});
    return run(m_dir.path(), QStringLiteral("openssl"),
               {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"),
                path(name + QStringLiteral(".csr")), QStringLiteral("-subj"), subject}) &&
           run(m_dir.path(), QStringLiteral("openssl"),
               {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                path(name + QStringLiteral(".csr")), QStringLiteral("-CA"), m_ca->caCertPath(),
                QStringLiteral("-CAkey"), m_ca->dir() + QStringLiteral("/ca.key"),
                QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), pem, QStringLiteral("-days"),
                QStringLiteral("2"), QStringLiteral("-extfile"), ext});
}

bool TestCodeSignature::sign(const QString &signer, const QString &in, const QString &out) {
    return run(m_dir.path(), QStringLiteral("osslsigncode"),
               {QStringLiteral("sign"), QStringLiteral("-certs"), path(signer + QStringLiteral(".pem")),
                QStringLiteral("-key"), path(signer + QStringLiteral(".key")), QStringLiteral("-n"),
                QStringLiteral("Marvik"), QStringLiteral("-in"), in, QStringLiteral("-out"), out});
}

void TestCodeSignature::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("osslsigncode")).isEmpty())
        QFAIL("osslsigncode is not installed (scripts/setup installs it)");
    m_ca = TestCa::create();
    QVERIFY(m_ca && m_dir.isValid());
    QVERIFY(writeFile(path(QStringLiteral("unsigned.exe")), tinyPe()));
    QVERIFY(makeSigner(QStringLiteral("publisher"), kPublisher, true));
    QVERIFY(makeSigner(QStringLiteral("other"), QStringLiteral("Other Soft Ltd."), true));
    QVERIFY(makeSigner(QStringLiteral("impostor"), kPublisher, false));
    QVERIFY(sign(QStringLiteral("publisher"), path(QStringLiteral("unsigned.exe")),
                 path(QStringLiteral("signed.exe"))));
    QVERIFY(sign(QStringLiteral("other"), path(QStringLiteral("unsigned.exe")),
                 path(QStringLiteral("other.exe"))));
    QVERIFY(sign(QStringLiteral("impostor"), path(QStringLiteral("unsigned.exe")),
                 path(QStringLiteral("impostor.exe"))));

    QFile signedFile(path(QStringLiteral("signed.exe")));
    QVERIFY(signedFile.open(QIODevice::ReadOnly));
    QByteArray tampered = signedFile.readAll();
    tampered[0x201] = char(0x90); // one byte of code changed after signing
    QVERIFY(writeFile(path(QStringLiteral("tampered.exe")), tampered));
    QVERIFY(writeFile(path(QStringLiteral("notes.txt")), "not a program"));
}

CodeSignatureResult TestCodeSignature::check(CodeSignatureVerifier &v, const QString &file,
                                             const QString &publisher) {
    std::optional<CodeSignatureResult> result;
    v.verify(file, publisher, this, [&](const CodeSignatureResult &r) { result = r; });
    // Never answered inside verify(): callers see one order.
    if (result)
        qWarning("answered synchronously");
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 30000))
        return CodeSignatureResult{true, QStringLiteral("no answer"), QStringLiteral("no answer")};
    return *result;
}

void TestCodeSignature::verifiesSignerAndIntegrity_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("publisher");

    QTest::newRow("signed by the publisher") << "signed.exe" << kPublisher << true << kPublisher;
    QTest::newRow("unsigned") << "unsigned.exe" << kPublisher << false << "";
    QTest::newRow("tampered after signing") << "tampered.exe" << kPublisher << false << "";
    QTest::newRow("other publisher") << "other.exe" << kPublisher << false << "Other Soft Ltd.";
    QTest::newRow("same name, untrusted issuer") << "impostor.exe" << kPublisher << false << kPublisher;
    QTest::newRow("publisher name differs in case") << "signed.exe"
                                                    << "tarnwell inc." << false << kPublisher;
    QTest::newRow("no expected publisher") << "signed.exe"
                                           << "" << false << "";
    QTest::newRow("not a program") << "notes.txt" << kPublisher << false << "";
    QTest::newRow("missing file") << "gone.exe" << kPublisher << false << "";
}

void TestCodeSignature::verifiesSignerAndIntegrity() {
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(bool, valid);
    QFETCH(QString, publisher);
    OsslsigncodeVerifier verifier({QStringLiteral("osslsigncode"), m_ca->caCertPath(), 30000});
    const CodeSignatureResult r = check(verifier, path(file), expected);
    QCOMPARE(r.valid, valid);
    QCOMPARE(r.publisher, publisher);
    QCOMPARE(r.error.isEmpty(), valid);
}

void TestCodeSignature::systemStoreDoesNotTrustTheTestCa() {
    OsslsigncodeVerifier verifier({});
    const CodeSignatureResult r = check(verifier, path(QStringLiteral("signed.exe")), kPublisher);
    QVERIFY(!r.valid);
    QVERIFY(!r.error.isEmpty());
}

void TestCodeSignature::missingToolIsAnError() {
    OsslsigncodeVerifier verifier({QStringLiteral("/nonexistent/osslsigncode"), m_ca->caCertPath(), 30000});
    const CodeSignatureResult r = check(verifier, path(QStringLiteral("signed.exe")), kPublisher);
    QVERIFY(!r.valid);
    QVERIFY(r.error.contains(QLatin1String("cannot run")));
}

void TestCodeSignature::answerSkipsAGoneContext() {
    OsslsigncodeVerifier verifier({QStringLiteral("osslsigncode"), m_ca->caCertPath(), 30000});
    bool called = false;
    auto context = std::make_unique<QObject>();
    verifier.verify(path(QStringLiteral("signed.exe")), kPublisher, context.get(),
                    [&](const CodeSignatureResult &) { called = true; });
    context.reset();
    // A second check on the same verifier proves the first one has had time to answer.
    const CodeSignatureResult r = check(verifier, path(QStringLiteral("signed.exe")), kPublisher);
    QVERIFY(r.valid);
    QVERIFY(!called);
}

void TestCodeSignature::readsTheSignerCommonName_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("cn");
    const QString before = QStringLiteral("Signer's certificate:\n\t------------------\n\tSigner #0:\n");
    QTest::newRow("CN last")
        << before + QStringLiteral("\t\tSubject: /C=KR/O=Tarnwell/CN=Tarnwell Inc.\n\t\tIssuer : /CN=CA\n")
        << "Tarnwell Inc.";
    QTest::newRow("CN first") << before + QStringLiteral("\t\tSubject: /CN=Tarnwell Inc./O=Tarnwell/C=KR\n")
                              << "Tarnwell Inc.";
    QTest::newRow("no CN") << before + QStringLiteral("\t\tSubject: /C=KR/O=Tarnwell\n") << "";
    QTest::newRow("issuer is not the signer")
        << QStringLiteral("Issuer : /CN=Tarnwell Inc.\nSubject: /CN=Evil\n") << "";
    QTest::newRow("first signer wins")
        << before + QStringLiteral("\t\tSubject: /CN=Primary\n\tSigner #1:\n\t\tSubject: /CN=Second\n")
        << "Primary";
}

void TestCodeSignature::readsTheSignerCommonName() {
    QFETCH(QString, report);
    QFETCH(QString, cn);
    QCOMPARE(OsslsigncodeVerifier::signerCommonName(report), cn);
}

void TestCodeSignature::doubleAnswersFromItsTable() {
    CodeSignatureDouble d;
    d.signers.insert(QStringLiteral("/tmp/a.exe"), kPublisher);
    d.signers.insert(QStringLiteral("/tmp/b.exe"), QStringLiteral("Other"));
    QVERIFY(check(d, QStringLiteral("/tmp/a.exe"), kPublisher).valid);
    QVERIFY(!check(d, QStringLiteral("/tmp/b.exe"), kPublisher).valid);
    QVERIFY(!check(d, QStringLiteral("/tmp/c.exe"), kPublisher).valid);
    QVERIFY(!check(d, QStringLiteral("/tmp/a.exe"), QString()).valid);
    QCOMPARE(d.checked, (QStringList{QStringLiteral("/tmp/a.exe"), QStringLiteral("/tmp/b.exe"),
                                     QStringLiteral("/tmp/c.exe"), QStringLiteral("/tmp/a.exe")}));
}

QTEST_GUILESS_MAIN(TestCodeSignature)
#include "tst_code_signature.moc"
