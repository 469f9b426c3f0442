/*
 * Picks at compile time, by target platform, the verifier behind the abstract interface, so a
 * caller needs no platform check and names no concrete class.
 */
#include "platform/code_signature.h"

#include "platform/code_signature_osslsigncode.h"
#ifdef Q_OS_WIN
#include "platform/win32/authenticode_verifier.h"
#endif

namespace marvik::platform {

std::unique_ptr<CodeSignatureVerifier> CodeSignatureVerifier::createDefault(QObject *parent) {
#ifdef Q_OS_WIN
    return std::make_unique<AuthenticodeVerifier>(parent);
#else
    return std::make_unique<OsslsigncodeVerifier>(OsslsigncodeVerifier::Options{}, parent);
#endif
}

} // namespace marvik::platform
