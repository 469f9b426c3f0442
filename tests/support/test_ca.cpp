/*
 * Builds a throwaway certificate chain by running the openssl command line in a temporary folder,
 * then loads the results as Qt SSL objects. create() writes the extension file, makes the CA,
 * makes a server key with its signing request, and has the CA sign that request. The files live as
 * long as the TestCa, whose folder is deleted with it, while the accessors read them afresh on
 * each call.
 */
#include "test_ca.h"

#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace {

// Runs in dir, so the bare file names in args resolve there. A missing program, a timeout, a crash
// and a non-zero exit code all count as failure, and the merged channels put openssl's error text
// into the printed message.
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

// An unreadable file gives empty bytes, from which the callers build a null certificate or key.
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
        // The inner scope closes the file, which flushes it to disk before openssl reads it.
        QFile ext(ca->m_dir.filePath(QStringLiteral("server.ext")));
        if (!ext.open(QIODevice::WriteOnly))
            return nullptr;
        ext.write("basicConstraints=CA:FALSE\n"
                  "keyUsage=digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\n"
                  "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    }
    // Each step needs the files of the one before, and && stops at the first failure. -nodes
    // leaves the keys unencrypted, so nothing prompts for a passphrase and serverKey() can load
    // its key without one.
    const bool ok =
        runOpenssl(d, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                       QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.pem"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=") + commonName, QStringLiteral("-addext"),
                       QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                       QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}) &&
        runOpenssl(d, {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("server.key"),
                       QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost")}) &&
        runOpenssl(d, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                       QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                       QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                       QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")});
    // On failure ca is destroyed on return, and its folder goes with it.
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
