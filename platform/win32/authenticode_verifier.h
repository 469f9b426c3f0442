#pragma once

#include "platform/code_signature.h"

namespace marvik::platform {

// WinVerifyTrust on the file (no UI, revocation checked for the whole chain) and the one
// common-name field of the primary signer's certificate, compared exactly with the publisher.
class AuthenticodeVerifier : public CodeSignatureVerifier {
    Q_OBJECT
public:
    using CodeSignatureVerifier::CodeSignatureVerifier;

    void verify(const QString &filePath, const QString &expectedPublisher, QObject *context,
                Handler onResult) override;
};

} // namespace marvik::platform
