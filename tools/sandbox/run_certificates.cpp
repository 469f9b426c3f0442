/*
 * Makes a throwaway CA and a server certificate signed by it, by running the openssl command line
 * tool three times in a temporary folder. The steps hand files to each other by fixed names in
 * that folder, so their order matters. The first failure stops the chain and its reason travels
 * back through the error string.
 */
#include "run_certificates.h"

#include <QFile>
#include <QProcess>

namespace {

// Runs one openssl command in dir and waits for it. The relative file names in args resolve there.
bool openssl(const QString &dir, const QStringList &args, QString &error) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    // False from the wait covers both a program that could not start and one that took over 30
    // seconds. A crash and a non-zero exit code count as failures too.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // The first argument names the step, such as req or x509. Merged channels put what openssl
        // wrote to stderr into this text.
        error =
            QStringLiteral("openssl %1 failed: %2").arg(args.value(0), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

} // namespace

bool RunCertificates::create(QString &error) {
    if (!m_dir.isValid()) {
        error = QStringLiteral("cannot make a temporary folder");
        return false;
    }
    // Owner only, because the private keys are written here unencrypted (-nodes).
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile ext(m_dir.filePath(QStringLiteral("server.ext")));
    if (!ext.open(QIODevice::WriteOnly)) {
        error = ext.errorString();
        return false;
    }
    // Clients check the host against subjectAltName, so both the address and localhost are listed.
    ext.write("basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
              "extendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1,DNS:localhost\n");
    // Closing flushes the text to disk before openssl reads it in the last step.
    ext.close();
    const QString d = m_dir.path();
    // Self-signed CA first, then the server key and signing request, then the signature, which
    // needs ca.pem, ca.key, server.csr and server.ext.
    return openssl(d,
                   {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                    QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.pem"),
                    QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=Marvik Sandbox CA"), QStringLiteral("-addext"),
                    QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                    QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                   error) &&
           openssl(d,
                   {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                    QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("server.key"),
                    QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=localhost")},
                   error) &&
           openssl(d,
                   {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                    QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                    QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
                    QStringLiteral("30"), QStringLiteral("-extfile"), QStringLiteral("server.ext")},
                   error);
}
