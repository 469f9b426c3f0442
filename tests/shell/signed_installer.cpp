/*
 * Builds a set of small Windows programs in a temporary folder, signed in different ways, by
 * running openssl and osslsigncode. One unsigned program is written first, each signer gets a key
 * and certificate, and each signed program is made from that same unsigned one. The tampered
 * program is a changed copy of the signed one. A failing step ends the creation with a null
 * pointer, so a caller gets the whole set or nothing.
 */
#include "signed_installer.h"

#include "test_ca.h"
#include "tiny_pe.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

namespace {

bool run(const QString &dir, const QString &program, const QStringList &args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // waitForFinished is also false when the program could not start or ran past 60 s. The exit
    // code means something only after a normal exit, so that is tested first.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << program << args.join(u' ') << "failed:" << p.readAll();
        return false;
    }
    return true;
}

bool writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The order inside the condition matters: sign() reads unsigned.exe and the signer's key and
// certificate, so those must exist before it, and || stops at the first step that fails.
std::unique_ptr<SignedInstallers> SignedInstallers::create(const TestCa &ca) {
    std::unique_ptr<SignedInstallers> s(new SignedInstallers);
    if (!s->m_dir.isValid() || !writeFile(s->path("unsigned.exe"), tinyPe()) ||
        !s->makeSigner(ca, "publisher", publisher, true) ||
        !s->makeSigner(ca, "other", QStringLiteral("Other Soft Ltd."), true) ||
        !s->makeSigner(ca, "impostor", publisher, false) || !s->sign("publisher", "signed.exe") ||
        !s->sign("other", "other.exe") || !s->sign("impostor", "impostor.exe"))
        return nullptr;
    QByteArray tampered = readFile(s->path("signed.exe"));
    // The signature block stays as it was, but the digest in it no longer matches the code. The
    // file must be longer than 0x201 (513) bytes.
    tampered[0x201] = char(0x90); // one byte of code changed after signing
    if (!writeFile(s->path("tampered.exe"), tampered))
        return nullptr;
    return s;
}

// The kind is the file name without its extension, such as "signed" or "impostor"; an unknown kind
// gives an empty array.
QByteArray SignedInstallers::bytes(const QString &kind) const {
    return readFile(path(kind + ".exe"));
}

// With byCa the certificate is issued by the test CA; without it, it is self-signed. The impostor
// thus has the publisher's exact subject but no chain to the CA. A slash in cn would split the
// subject, as openssl separates its fields by slashes.
bool SignedInstallers::makeSigner(const TestCa &ca, const QString &name, const QString &cn, bool byCa) {
    const QString key = path(name + ".key"), pem = path(name + ".pem");
    const QString subject = "/C=KR/O=Tarnwell/CN=" + cn;
    if (!byCa)
        return run(m_dir.path(), "openssl",
                   {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", pem, "-days",
                    "2", "-subj", subject, "-addext", "extendedKeyUsage=codeSigning"});
    const QString ext = path(name + ".ext");
    // The extensions go in through a file at the signing step, because "openssl x509 -req" does
    // not by default take them over from the request. The key is left unencrypted (-nodes), so no
    // step stops to ask for a passphrase.
    return writeFile(ext, "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                          "extendedKeyUsage=codeSigning\n") &&
           run(m_dir.path(), "openssl",
               {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", path(name + ".csr"), "-subj",
                subject}) &&
           run(m_dir.path(), "openssl",
               {"x509", "-req", "-in", path(name + ".csr"), "-CA", ca.caCertPath(), "-CAkey",
                ca.dir() + "/ca.key", "-CAcreateserial", "-out", pem, "-days", "2", "-extfile", ext});
}

// The input is unsigned.exe whoever signs, so the results differ in their signatures and not in
// the program. No timestamp server is given, so signing needs no network.
bool SignedInstallers::sign(const QString &signer, const QString &out) {
    return run(m_dir.path(), "osslsigncode",
               {"sign", "-certs", path(signer + ".pem"), "-key", path(signer + ".key"), "-n", "Marvik", "-in",
                path("unsigned.exe"), "-out", path(out)});
}
