#pragma once

// WinVerifyTrust on one file (no UI, revocation checked for the whole chain) and the one
// common-name field of its primary signer's subject, Qt-free (the cross-built tests run it under wine);
// AuthenticodeVerifier is its Qt adapter.

#include <string>

namespace marvik::platform {

struct AuthenticodeOutcome {
    bool trusted = false;
    std::wstring signer; // when trusted
    long status = 0;     // WinVerifyTrust's result
};

AuthenticodeOutcome verifyAuthenticode(const std::wstring &path);

} // namespace marvik::platform
