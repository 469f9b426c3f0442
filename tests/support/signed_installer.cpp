/*
 * Builds a set of small Windows programs in a temporary folder and signs them by running the
 * openssl and osslsigncode tools. create() first writes the unsigned program and the signers' keys
 * and certificates, then signs a copy for each signer and damages one signed copy. Everything
 * passes from step to step as files named after the signer or the kind, and bytes() reads them
 * back. signedAt() later reuses the publisher's key from the same folder, so it works as long as
 * the object lives.
 */
#include "signed_installer.h"

#include "test_ca.h"
#include "tiny_pe.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

// Named, not anonymous: the support library builds as one unit with the test CA's helpers.
namespace signed_installer_files {

// True only for a normal exit with code 0 within 60 seconds. A tool that cannot be started fails
// here too, since waitForFinished() then returns false. The merged channels put the tool's error
// text into the warning.
bool run(const QString &dir, const QString &program, const QStringList &args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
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

QString subjectFor(const QString &commonName) {
    return QStringLiteral("/C=KR/O=Tarnwell/CN=") + commonName;
}

// An unreadable file and an empty one both give empty bytes.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace signed_installer_files

namespace files = signed_installer_files;

std::unique_ptr<SignedInstallers> SignedInstallers::create(const TestCa &ca) {
    std::unique_ptr<SignedInstallers> s(new SignedInstallers);
    // The chain stops at the first failure, and its order matters: sign() reads unsigned.exe by
    // default and needs the .key and .pem that makeSigner() leaves behind. In the two posing
    // subjects the backslash keeps openssl from splitting at the slash, so "/CN=" and the
    // publisher's name become part of the organisation's value instead of a field of their own.
    if (!s->m_dir.isValid() ||
        !files::writeFile(s->path(QStringLiteral("unsigned.exe")), tinyPe(newerVersion)) ||
        !s->makeSigner(ca, QStringLiteral("publisher"), files::subjectFor(publisher), true) ||
        !s->makeSigner(ca, QStringLiteral("other"), files::subjectFor(QStringLiteral("Other Soft Ltd.")),
                       true) ||
        !s->makeSigner(ca, QStringLiteral("impostor"), files::subjectFor(publisher), false) ||
        !s->makeSigner(ca, QStringLiteral("posing"),
                       QStringLiteral("/C=KR/O=Evil\\/CN=%1/CN=Evil Corp").arg(publisher), true) ||
        !s->makeSigner(ca, QStringLiteral("posingWithoutCn"),
                       QStringLiteral("/C=KR/O=Evil\\/CN=%1").arg(publisher), true) ||
        !s->sign(QStringLiteral("publisher"), QStringLiteral("signed.exe")) ||
        !s->sign(QStringLiteral("other"), QStringLiteral("other.exe")) ||
        !s->sign(QStringLiteral("impostor"), QStringLiteral("impostor.exe")) ||
        !s->sign(QStringLiteral("posing"), QStringLiteral("posing.exe")) ||
        !s->sign(QStringLiteral("posingWithoutCn"), QStringLiteral("posingWithoutCn.exe")))
        return nullptr;
    QByteArray tampered = files::readFile(s->path(QStringLiteral("signed.exe")));
    tampered[0x201] = char(0x90); // one byte of code changed after signing
    if (!files::writeFile(s->path(QStringLiteral("tampered.exe")), tampered))
        return nullptr;
    return s;
}

QByteArray SignedInstallers::bytes(const QString &kind) const {
    return files::readFile(path(kind + QStringLiteral(".exe")));
}

// Leaves name.key and name.pem in the folder. With byCa the test CA issues the certificate from a
// signing request; without it the certificate signs itself, so it can carry the publisher's name
// but has no chain to the CA. Both last two days, and -nodes leaves the key without a passphrase,
// so no tool stops to ask for one.
bool SignedInstallers::makeSigner(const TestCa &ca, const QString &name, const QString &subject, bool byCa) {
    const QString key = path(name + QStringLiteral(".key")), pem = path(name + QStringLiteral(".pem"));
    if (!byCa)
        return files::run(m_dir.path(), QStringLiteral("openssl"),
                          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                           QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                           key, QStringLiteral("-out"), pem, QStringLiteral("-days"), QStringLiteral("2"),
                           QStringLiteral("-subj"), subject, QStringLiteral("-addext"),
                           QStringLiteral("extendedKeyUsage=codeSigning")});
    // The extensions go in through a file at the signing step, because the request made below
    // carries none.
    const QString ext = path(name + QStringLiteral(".ext"));
    return files::writeFile(ext, "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                                 "extendedKeyUsage=codeSigning\n") &&
           files::run(m_dir.path(), QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"),
                       path(name + QStringLiteral(".csr")), QStringLiteral("-subj"), subject}) &&
           files::run(m_dir.path(), QStringLiteral("openssl"),
                      {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                       path(name + QStringLiteral(".csr")), QStringLiteral("-CA"), ca.caCertPath(),
                       QStringLiteral("-CAkey"), ca.dir() + QStringLiteral("/ca.key"),
                       QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), pem,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), ext});
}

QByteArray SignedInstallers::signedAt(const QString &version) {
    const QString name =
        QStringLiteral("made%1-%2").arg(++m_made).arg(version.isEmpty() ? QStringLiteral("none") : version);
    if (!files::writeFile(path(name + QStringLiteral("-unsigned.exe")), tinyPe(version)) ||
        !sign(QStringLiteral("publisher"), name + QStringLiteral(".exe"),
              name + QStringLiteral("-unsigned.exe")))
        return {};
    return bytes(name);
}

// The signer's name selects its .pem and .key, so makeSigner() must have run for it. The input
// stays as it is and the signed copy goes to out.
bool SignedInstallers::sign(const QString &signer, const QString &out, const QString &in) {
    return files::run(m_dir.path(), QStringLiteral("osslsigncode"),
                      {QStringLiteral("sign"), QStringLiteral("-certs"),
                       path(signer + QStringLiteral(".pem")), QStringLiteral("-key"),
                       path(signer + QStringLiteral(".key")), QStringLiteral("-n"), QStringLiteral("Marvik"),
                       QStringLiteral("-in"), path(in), QStringLiteral("-out"), path(out)});
}
