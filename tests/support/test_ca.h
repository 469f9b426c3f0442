#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A certificate authority made at test time with openssl, and one server
// certificate it issued for 127.0.0.1 / localhost. Nothing is committed and
// nothing outside the test trusts it.
class TestCa {
public:
    // Makes the CA and the server certificate in a private temporary folder.
    // Returns null (and prints why) when openssl fails.
    static std::unique_ptr<TestCa> create(const QString &commonName = QStringLiteral("Marvik Test CA"));

    QString dir() const { return m_dir.path(); }
    QString caCertPath() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QString serverCertPath() const { return m_dir.filePath(QStringLiteral("server.pem")); }
    QString serverKeyPath() const { return m_dir.filePath(QStringLiteral("server.key")); }

    QSslCertificate caCertificate() const;
    QSslCertificate serverCertificate() const;
    QSslKey serverKey() const;

private:
    TestCa() = default;
    QTemporaryDir m_dir;
};
