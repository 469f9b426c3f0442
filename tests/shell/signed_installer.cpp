#include "signed_installer.h"

#include "test_ca.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

namespace {

template <typename T> void put(QByteArray &b, qsizetype at, T v) {
    qToLittleEndian(v, b.data() + at);
}

// A PE32+ console program with one .text section ("xor eax,eax; ret").
QByteArray tinyPe() {
    QByteArray pe(0x400, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    put<quint32>(pe, 0x3c, 0x40);
    pe.replace(0x40, 4, QByteArray("PE\0\0", 4));
    qsizetype o = 0x44;
    put<quint16>(pe, o, 0x8664);
    put<quint16>(pe, o + 2, 1);
    put<quint16>(pe, o + 16, 240);
    put<quint16>(pe, o + 18, 0x22);
    o += 20;
    put<quint16>(pe, o, 0x20b);
    put<quint32>(pe, o + 4, 0x200);
    put<quint32>(pe, o + 16, 0x1000);
    put<quint32>(pe, o + 20, 0x1000);
    put<quint64>(pe, o + 24, 0x140000000ull);
    put<quint32>(pe, o + 32, 0x1000);
    put<quint32>(pe, o + 36, 0x200);
    put<quint16>(pe, o + 40, 6);
    put<quint16>(pe, o + 48, 6);
    put<quint32>(pe, o + 56, 0x2000);
    put<quint32>(pe, o + 60, 0x200);
    put<quint16>(pe, o + 68, 3);
    put<quint16>(pe, o + 70, 0x8160);
    put<quint64>(pe, o + 72, 0x100000);
    put<quint64>(pe, o + 80, 0x1000);
    put<quint64>(pe, o + 88, 0x100000);
    put<quint64>(pe, o + 96, 0x1000);
    put<quint32>(pe, o + 108, 16);
    o += 240;
    pe.replace(o, 8, QByteArray(".text\0\0\0", 8));
    put<quint32>(pe, o + 8, 0x10);
    put<quint32>(pe, o + 12, 0x1000);
    put<quint32>(pe, o + 16, 0x200);
    put<quint32>(pe, o + 20, 0x200);
    put<quint32>(pe, o + 36, 0x60000020);
    pe.replace(0x200, 3, QByteArray("\x31\xc0\xc3", 3));
    return pe;
}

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

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

std::unique_ptr<SignedInstallers> SignedInstallers::create(const TestCa &ca) {
    std::unique_ptr<SignedInstallers> s(new SignedInstallers);
    if (!s->m_dir.isValid() || !writeFile(s->path("unsigned.exe"), tinyPe()) ||
        !s->makeSigner(ca, "publisher", publisher, true) ||
        !s->makeSigner(ca, "other", QStringLiteral("Other Soft Ltd."), true) ||
        !s->makeSigner(ca, "impostor", publisher, false) || !s->sign("publisher", "signed.exe") ||
        !s->sign("other", "other.exe") || !s->sign("impostor", "impostor.exe"))
        return nullptr;
    QByteArray tampered = readFile(s->path("signed.exe"));
    tampered[0x201] = char(0x90); // one byte of code changed after signing
    if (!writeFile(s->path("tampered.exe"), tampered))
        return nullptr;
    return s;
}

QByteArray SignedInstallers::bytes(const QString &kind) const {
    return readFile(path(kind + ".exe"));
}

bool SignedInstallers::makeSigner(const TestCa &ca, const QString &name, const QString &cn, bool byCa) {
    const QString key = path(name + ".key"), pem = path(name + ".pem");
    const QString subject = "/C=KR/O=Tarnwell/CN=" + cn;
    if (!byCa)
        return run(m_dir.path(), "openssl",
                   {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", pem, "-days",
                    "2", "-subj", subject, "-addext", "extendedKeyUsage=codeSigning"});
    const QString ext = path(name + ".ext");
    return writeFile(ext, "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                          "extendedKeyUsage=codeSigning\n") &&
           run(m_dir.path(), "openssl",
               {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", path(name + ".csr"), "-subj",
                subject}) &&
           run(m_dir.path(), "openssl",
               {"x509", "-req", "-in", path(name + ".csr"), "-CA", ca.caCertPath(), "-CAkey",
                ca.dir() + "/ca.key", "-CAcreateserial", "-out", pem, "-days", "2", "-extfile", ext});
}

bool SignedInstallers::sign(const QString &signer, const QString &out) {
    return run(m_dir.path(), "osslsigncode",
               {"sign", "-certs", path(signer + ".pem"), "-key", path(signer + ".key"), "-n", "Marvik", "-in",
                path("unsigned.exe"), "-out", path(out)});
}
