#pragma once

#include "platform/code_signature.h"

#include <QStringList>

namespace marvik::platform {

// Runs "osslsigncode verify -in <file>" and compares the primary signer's
// subject common name with the expected publisher.
class OsslsigncodeVerifier : public CodeSignatureVerifier {
    Q_OBJECT
public:
    struct Options {
        QString program = QStringLiteral("osslsigncode");
        QString trustedCaFile; // empty: osslsigncode's default, the system store
        int timeoutMs = 60000;
    };

    explicit OsslsigncodeVerifier(Options options, QObject *parent = nullptr);

    void verify(const QString &filePath, const QString &expectedPublisher, QObject *context,
                Handler onResult) override;

    // The primary signer's subject common name in osslsigncode's report, or empty.
    static QString signerCommonName(const QString &report);

private:
    Options m_options;
};

} // namespace marvik::platform
