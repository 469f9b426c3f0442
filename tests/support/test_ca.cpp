#include "test_ca.h"

#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace {

bool runOpenssl(const QString &dir, const QStringList &args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QTextStream(stderr) << "openssl " << args.join(u' ') << " failed: " << p.readAll() << '\n';
        return false;
    }
    return true;
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

std::unique_ptr<TestCa> TestCa::create(const QString &commonName) {
    std::unique_ptr<TestCa> ca(new TestCa);
    if (!ca->m_dir.isValid())
        return nullptr;
    const QString d = ca->dir();
    {
        QFile ext(ca->m_dir.filePath(QStringLiteral("server.ext")));
        if (!ext.open(QIODevice::WriteOnly))
            return nullptr;
        ext.write("basicConstraints=CA:FALSE\n"
                  "keyUsage=digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\n"
                  "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    }
    const bool ok =
        runOpenssl(d, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
                       "-days", "2", "-subj", "/CN=" + commonName, "-addext",
                       "basicConstraints=critical,CA:TRUE", "-addext",
                       "keyUsage=critical,keyCertSign,cRLSign"}) &&
        runOpenssl(d, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr",
                       "-subj", "/CN=localhost"}) &&
        runOpenssl(d, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                       "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext"});
    return ok ? std::move(ca) : nullptr;
}

QSslCertificate TestCa::caCertificate() const {
    return QSslCertificate(readFile(caCertPath()), QSsl::Pem);
}

QSslCertificate TestCa::serverCertificate() const {
    return QSslCertificate(readFile(serverCertPath()), QSsl::Pem);
}

QSslKey TestCa::serverKey() const {
    return QSslKey(readFile(serverKeyPath()), QSsl::Rsa, QSsl::Pem);
}
