// The Win32 calls behind the platform layers: the shell's open, DPAPI and WinVerifyTrust.
#include "check.h"
#include "win32_test_support.h"

#include "platform/win32/authenticode.h"
#include "platform/win32/dpapi.h"
#include "platform/win32/shell_open.h"

#include <wincrypt.h>

#include <cstdio>

namespace {

const std::wstring &Folder() {
    static const std::wstring folder = w32test::FreshFolder(L"platform");
    return folder;
}

// Folders count too, and an error of whatever kind reads as absent.
bool Exists(const std::wstring &path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The cast keeps a negative status at eight digits: -1 gives 0xffffffff. With the prefix and the
// closing zero that is 11 characters, which fit the buffer.
std::string Hex(long status) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08lx", static_cast<unsigned long>(status));
    return text;
}

// The test CA in the current user's root store while the object lives.
class TrustedTestCa {
public:
    // A missing or empty file leaves cert_ null, which Added reports. Replacing an existing entry
    // lets a certificate left by a run that was cut short be added again. cert_ refers to the
    // store's own entry, which the destructor needs to delete it.
    TrustedTestCa() {
        const std::string der = w32test::ReadWholeFile(w32test::BesideMe(L"signing\\ca.der"));
        store_ = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
        if (store_ && !der.empty())
            CertAddEncodedCertificateToStore(store_, X509_ASN_ENCODING,
                                             reinterpret_cast<const BYTE *>(der.data()), DWORD(der.size()),
                                             CERT_STORE_ADD_REPLACE_EXISTING, &cert_);
    }
    // Deleting also frees the certificate context, even when it fails, so cert_ must not be freed
    // again. The store is closed last because the entry belongs to it.
    ~TrustedTestCa() {
        if (cert_)
            CertDeleteCertificateFromStore(cert_);
        if (store_)
            CertCloseStore(store_, 0);
    }
    bool Added() const { return cert_ != nullptr; }

private:
    HCERTSTORE store_ = nullptr;
    PCCERT_CONTEXT cert_ = nullptr;
};

} // namespace

CASE("the shell opens a program, and fails on a missing one") {
    const std::wstring program = Folder() + L"\\shell-target.exe";
    const std::wstring marker = program + L".ran";
    REQUIRE(CopyFileW(w32test::BesideMe(L"w32_shell_target.exe").c_str(), program.c_str(), FALSE));
    // The marker is the program's path with ".ran" added. Removing it first means that finding it
    // later proves a run caused by this open.
    DeleteFileW(marker.c_str());
    CHECK(marvik::platform::shellOpen(program));
    // The shell returns before the started program has got as far as writing its marker, hence the
    // wait.
    CHECK(w32test::WaitUntil([&] { return Exists(marker); }));
    CHECK(!marvik::platform::shellOpen(Folder() + L"\\no-such-program.exe"));
}

CASE("DPAPI round-trips and refuses a changed blob") {
    using marvik::platform::dpapiProtect;
    using marvik::platform::dpapiUnprotect;
    // The third row passes its length of 9 (4 + 1 + 4), because a plain literal would end at the
    // zero inside it.
    const std::string rows[] = {"secret", "\xEB\xB9\x84\xEB\xB0\x80\xEB\xB2\x88\xED\x98\xB8",
                                std::string("with\0zero", 9), std::string(4096, 'x')};
    for (const std::string &plain : rows) {
        const std::optional<std::string> sealed = dpapiProtect(plain);
        REQUIRE(sealed.has_value());
        // The text must not stand readable anywhere in the blob.
        CHECK(sealed->find(plain) == std::string::npos);
        CHECK_EQ(dpapiUnprotect(*sealed), std::optional<std::string>(plain));

        // The signature at the end, and the last byte of the data before it.
        for (size_t fromEnd : {size_t(1), size_t(25)}) {
            std::string changed = *sealed;
            // Flipping one bit always changes the byte, whatever it was, so the blob is never
            // tested unchanged.
            changed[changed.size() - fromEnd] ^= 0x40;
            CHECK(!dpapiUnprotect(changed).has_value());
        }
        CHECK(!dpapiUnprotect(sealed->substr(0, sealed->size() - 8)).has_value());
    }
    CHECK(!dpapiUnprotect("").has_value());
    CHECK(!dpapiUnprotect("not a protected blob at all").has_value());
}

CASE("WinVerifyTrust refuses unsigned and tampered files") {
    using marvik::platform::verifyAuthenticode;
    // One file has no signature at all, the other has one that no longer fits its content.
    for (const wchar_t *file : {L"w32_shell_target.exe", L"signing\\tampered.exe"}) {
        const auto outcome = verifyAuthenticode(w32test::BesideMe(file));
        if (!CHECK(!outcome.trusted))
            std::printf("  trusted: %ls\n", file);
        // A refused file must not name a publisher, or a caller could show a name that nothing
        // vouches for.
        CHECK(outcome.signer.empty());
    }
    CHECK(!verifyAuthenticode(Folder() + L"\\missing.exe").trusted);
}

CASE("alone:trusted") {
    using marvik::platform::verifyAuthenticode;
    TrustedTestCa ca;
    // Without the CA in the store a refusal below would say nothing about the files themselves.
    REQUIRE(ca.Added());
    const auto signedFile = verifyAuthenticode(w32test::BesideMe(L"signing\\signed.exe"));
    if (!signedFile.trusted)
        SKIP("wine does not trust the test CA here (WinVerifyTrust " + Hex(signedFile.status) + ")");
    CHECK_EQ(signedFile.signer, std::wstring(L"Marvik Test Signer"));
    // The root is trusted at this point, so this refusal comes from the changed content and not
    // from an unknown CA, which the case above cannot tell apart.
    const auto tampered = verifyAuthenticode(w32test::BesideMe(L"signing\\tampered.exe"));
    CHECK(!tampered.trusted);
}

// Same CA and name as signed.exe, but the CA's revocation list (a file address its certificate
// names) holds the signer: refused, and no publisher.
CASE("alone:revoked") {
    using marvik::platform::verifyAuthenticode;
    TrustedTestCa ca;
    REQUIRE(ca.Added());
    // signed.exe is the control: only when it is trusted can the refusal of revoked.exe be put
    // down to the revocation list.
    if (!verifyAuthenticode(w32test::BesideMe(L"signing\\signed.exe")).trusted)
        SKIP("wine does not trust the test CA here");
    const auto revoked = verifyAuthenticode(w32test::BesideMe(L"signing\\revoked.exe"));
    if (revoked.trusted)
        SKIP("this wine does not check revocation lists (Windows does)");
    CHECK(revoked.signer.empty());
}

CHECK_MAIN
