#pragma once

// WinVerifyTrust on one file (no UI, no network revocation fetch) and the common name of its
// primary signer, Qt-free (the cross-built tests run it under wine); AuthenticodeVerifier is
// its Qt adapter.

#include <string>

namespace marvik::platform {

struct AuthenticodeOutcome {
    bool trusted = false;
    std::wstring signer; // when trusted
    long status = 0;     // WinVerifyTrust's result
};

AuthenticodeOutcome verifyAuthenticode(const std::wstring &path);

} // namespace marvik::platform
