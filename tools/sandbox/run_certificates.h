#pragma once

#include <QString>
#include <QTemporaryDir>

// A CA and a 127.0.0.1/localhost server certificate made with openssl at start, in a private
// temporary folder that goes when the program ends. Nothing is kept or committed.
class RunCertificates {
public:
    bool create(QString &error);
    QString caPath() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QString certPath() const { return m_dir.filePath(QStringLiteral("server.pem")); }
    QString keyPath() const { return m_dir.filePath(QStringLiteral("server.key")); }

private:
    QTemporaryDir m_dir;
};
