/*
 * Checks that an installer's signature is accepted only when it is intact, its issuer is trusted
 * and its signer is the expected publisher. The cases run the real verifier on files signed under
 * a throwaway CA, test its report parsing on fixed texts, and hold the double to the same answers.
 * initTestCase() builds the CA first and then the installers signed with it. Verification answers
 * through a callback, which check() turns into a plain return value by running the event loop.
 */
#include "doubles/code_signature_double.h"

#include "platform/code_signature_osslsigncode.h"
#include "signed_installer.h"
#include "test_ca.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace marvik::platform;

namespace {

const QString kPublisher = SignedInstallers::publisher;

bool writeFile(const QString &path, const QByteArray &data) {
    // A short write counts as failure too, not just a file that cannot be opened.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

// Keeps the CA and the installers for the whole run, as signing them for each row would repeat the
// external tools' work.
class TestCodeSignature : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void verifiesSignerAndIntegrity_data();
    void verifiesSignerAndIntegrity();
    void systemStoreDoesNotTrustTheTestCa();
    void missingToolIsAnError();
    void answerSkipsAGoneContext();
    void readsTheSignerSerial_data();
    void readsTheSignerSerial();
    void signerIsTheOneCertificateOfItsSerial();
    void doubleAnswersFromItsTable();

private:
    // An installer of SignedInstallers by its file name ("signed.exe"), else a file of the test's.
    QString path(const QString &name) const {
        // Drops the 4 characters of the extension: "signed.exe" is looked up as "signed".
        // "notes.txt" matches no installer and falls back to m_dir; "gone.exe" does the same, but
        // no such file exists there, which is what its row needs.
        const QString kind = name.chopped(4);
        return QFileInfo::exists(m_installers->filePath(kind)) ? m_installers->filePath(kind)
                                                               : m_dir.filePath(name);
    }
    CodeSignatureResult check(CodeSignatureVerifier &v, const QString &file, const QString &publisher);

    std::unique_ptr<TestCa> m_ca;
    std::unique_ptr<SignedInstallers> m_installers;
    QTemporaryDir m_dir;
};

void TestCodeSignature::initTestCase() {
    // A missing tool fails the run instead of skipping it, so the signature checks cannot drop out
    // unnoticed.
    if (QStandardPaths::findExecutable(QStringLiteral("osslsigncode")).isEmpty())
        QFAIL("osslsigncode is not installed (scripts/setup installs it)");
    m_ca = TestCa::create();
    QVERIFY(m_ca && m_dir.isValid());
    m_installers = SignedInstallers::create(*m_ca);
    QVERIFY2(m_installers, "openssl or osslsigncode failed");
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("notes.txt")), "not a program"));
}

CodeSignatureResult TestCodeSignature::check(CodeSignatureVerifier &v, const QString &file,
                                             const QString &publisher) {
    std::optional<CodeSignatureResult> result;
    v.verify(file, publisher, this, [&](const CodeSignatureResult &r) { result = r; });
    // Never answered inside verify(): callers see one order.
    if (result)
        qWarning("answered synchronously");
    // A timeout returns a result that contradicts itself, valid but with an error text. In the
    // table test a row that expects refusal then fails on valid, and a row that expects success
    // fails on the error.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 30000))
        return CodeSignatureResult{true, QStringLiteral("no answer"), QStringLiteral("no answer")};
    return *result;
}

void TestCodeSignature::verifiesSignerAndIntegrity_data() {
    // "expected" is the name handed to the verifier, "publisher" the one it reports back. They are
    // separate because a refused file may still name its signer.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("publisher");

    QTest::newRow("signed by the publisher") << "signed.exe" << kPublisher << true << kPublisher;
    QTest::newRow("unsigned") << "unsigned.exe" << kPublisher << false << "";
    QTest::newRow("tampered after signing") << "tampered.exe" << kPublisher << false << "";
    // The signature itself holds, so the signer is reported although the file is refused.
    QTest::newRow("other publisher") << "other.exe" << kPublisher << false << "Other Soft Ltd.";
    // The right name is not enough: this file reports the expected publisher and is still refused,
    // because its issuer is not the test CA.
    QTest::newRow("same name, untrusted issuer") << "impostor.exe" << kPublisher << false << kPublisher;
    // The organisation field reads "Evil/CN=<publisher>": it names no publisher, whatever its text.
    QTest::newRow("organisation poses as the publisher")
        << "posing.exe" << kPublisher << false << "Evil Corp";
    QTest::newRow("organisation poses, no common name") << "posingWithoutCn.exe" << kPublisher << false << "";
    // Names are compared exactly, so a difference in letter case alone is a refusal.
    QTest::newRow("publisher name differs in case") << "signed.exe"
                                                    << "tarnwell inc." << false << kPublisher;
    // An empty expected name must never mean "any publisher"; even the properly signed file is
    // refused, and no name is reported.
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
    // The error text is empty exactly when the file is valid, so a refusal always gives a reason.
    QCOMPARE(r.error.isEmpty(), valid);
}

void TestCodeSignature::systemStoreDoesNotTrustTheTestCa() {
    // Default options leave out the test CA's path that the other cases pass, so the same
    // signed.exe that is valid there must be refused here.
    OsslsigncodeVerifier verifier({});
    const CodeSignatureResult r = check(verifier, path(QStringLiteral("signed.exe")), kPublisher);
    QVERIFY(!r.valid);
    QVERIFY(!r.error.isEmpty());
}

void TestCodeSignature::missingToolIsAnError() {
    OsslsigncodeVerifier verifier({QStringLiteral("/nonexistent/osslsigncode"), m_ca->caCertPath(), 30000});
    // A program that cannot start must still lead to an answer, or check() would sit out its full
    // wait.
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
    // Destroyed before the event loop runs again, so the first answer is still outstanding at this
    // point.
    context.reset();
    // A second check on the same verifier proves the first one has had time to answer.
    const CodeSignatureResult r = check(verifier, path(QStringLiteral("signed.exe")), kPublisher);
    // Shows that the second check went normally, so the silence of the first is due to its context
    // being gone.
    QVERIFY(r.valid);
    QVERIFY(!called);
}

void TestCodeSignature::readsTheSignerSerial_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("serial");
    const QString before = QStringLiteral("Signer's certificate:\n\t------------------\n\tSigner #0:\n");
    // Leading zeros are dropped, 0A94F6 becoming A94F6, so that serials from different sources can
    // be compared as text.
    QTest::newRow("primary signer")
        << before +
               QStringLiteral("\t\tSubject: /CN=Tarnwell Inc.\n\t\tIssuer : /CN=CA\n\t\tSerial : 0A94F6\n")
        << "A94F6";
    QTest::newRow("first signer wins")
        << before + QStringLiteral("\t\tSerial : 01\n\tSigner #1:\n\t\tSerial : 02\n") << "1";
    // A serial outside the signer section is ignored, since it could belong to another certificate
    // in the report.
    QTest::newRow("no signer section") << QStringLiteral("Serial : 01\n") << "";
    // Text after the digits spoils the whole line; the serial is not cut out of it, because
    // "/CN=x" shows that the line is not a plain number.
    QTest::newRow("serial that is no number") << before + QStringLiteral("\t\tSerial : 01 /CN=x\n") << "";
}

void TestCodeSignature::readsTheSignerSerial() {
    QFETCH(QString, report);
    QFETCH(QString, serial);
    QCOMPARE(OsslsigncodeVerifier::signerSerial(report), serial);
}

// Among the certificates a signature carries, the signer is the one of the signer's serial; a
// serial that two of them share names nobody.
void TestCodeSignature::signerIsTheOneCertificateOfItsSerial() {
    const QSslCertificate ca = m_ca->caCertificate();
    const QSslCertificate server = m_ca->serverCertificate();
    // The certificate's own serial goes through the report parser, which gives it the same form as
    // a serial read from a real report.
    const QString serial =
        OsslsigncodeVerifier::signerSerial(QStringLiteral("Signer's certificate:\n\t\tSerial : ") +
                                           QString::fromLatin1(server.serialNumber()) + QStringLiteral("\n"));
    QVERIFY(!serial.isEmpty());
    const QString name = server.subjectInfo(QSslCertificate::CommonName).value(0);
    // The CA comes first in the list, so a match by position instead of by serial would give the
    // wrong name.
    QCOMPARE(OsslsigncodeVerifier::signerCommonName({ca, server}, serial), name);
    QCOMPARE(OsslsigncodeVerifier::signerCommonName({ca}, serial), QString());
    // The same certificate twice stands for two that share a serial: the result is empty rather
    // than the first match.
    QCOMPARE(OsslsigncodeVerifier::signerCommonName({server, ca, server}, serial), QString());
    // An empty serial, as signerSerial() returns for an unreadable report, must match no
    // certificate.
    QCOMPARE(OsslsigncodeVerifier::signerCommonName({ca, server}, QString()), QString());
}

void TestCodeSignature::doubleAnswersFromItsTable() {
    CodeSignatureDouble d;
    // The table maps a file to its signer. a.exe passes, b.exe has another signer, c.exe is not
    // listed, and a.exe with an empty expected name is refused just as the real verifier does.
    d.signers.insert(QStringLiteral("/tmp/a.exe"), kPublisher);
    d.signers.insert(QStringLiteral("/tmp/b.exe"), QStringLiteral("Other"));
    QVERIFY(check(d, QStringLiteral("/tmp/a.exe"), kPublisher).valid);
    QVERIFY(!check(d, QStringLiteral("/tmp/b.exe"), kPublisher).valid);
    QVERIFY(!check(d, QStringLiteral("/tmp/c.exe"), kPublisher).valid);
    QVERIFY(!check(d, QStringLiteral("/tmp/a.exe"), QString()).valid);
    // Every check is logged in order, refused and repeated ones included, so a.exe appears twice.
    QCOMPARE(d.checked, (QStringList{QStringLiteral("/tmp/a.exe"), QStringLiteral("/tmp/b.exe"),
                                     QStringLiteral("/tmp/c.exe"), QStringLiteral("/tmp/a.exe")}));
}

QTEST_GUILESS_MAIN(TestCodeSignature)
#include "tst_code_signature.moc"
