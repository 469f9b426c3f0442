#pragma once

#include "platform/code_signature.h"

namespace marvik::platform {

// WinVerifyTrust on the file (no UI, no network revocation fetch) and the
// common name of the primary signer's certificate.
class AuthenticodeVerifier : public CodeSignatureVerifier {
    Q_OBJECT
public:
    using CodeSignatureVerifier::CodeSignatureVerifier;

    void verify(const QString &filePath, const QString &expectedPublisher, QObject *context,
                Handler onResult) override;
};

} // namespace marvik::platform
