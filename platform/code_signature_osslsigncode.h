#pragma once

#include "platform/code_signature.h"

#include <QStringList>

class QSslCertificate;

namespace marvik::platform {

// Runs "osslsigncode verify -in <file>" for the signature and the chain, then takes the primary
// signer's certificate out of the signature itself (osslsigncode extract-signature, openssl
// pkcs7) and compares its one common-name field with the expected publisher. The subject is read
// as the certificate's fields, never as text, so no other field can pose as the common name.
class OsslsigncodeVerifier : public CodeSignatureVerifier {
    Q_OBJECT
public:
    struct Options {
        QString program = QStringLiteral("osslsigncode");
        QString trustedCaFile; // empty: osslsigncode's default, the system store
        int timeoutMs = 60000;
        QString openssl = QStringLiteral("openssl");
    };

    explicit OsslsigncodeVerifier(Options options, QObject *parent = nullptr);

    void verify(const QString &filePath, const QString &expectedPublisher, QObject *context,
                Handler onResult) override;

    // The serial number of the primary signer in osslsigncode's report (upper-case hex without
    // leading zeros), or empty.
    static QString signerSerial(const QString &report);
    // The signer among the signature's certificates: the one certificate with that serial number;
    // its common name when its subject holds exactly one, else empty.
    static QString signerCommonName(const QList<QSslCertificate> &certificates, const QString &serial);

private:
    struct Check;
    void run(const std::shared_ptr<Check> &check, const QString &program, const QStringList &args,
             std::function<void(bool ok, const QByteArray &output)> next);

    Options m_options;
};

} // namespace marvik::platform
