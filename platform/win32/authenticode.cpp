#include "platform/win32/authenticode.h"

#include <windows.h>

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstring>

#ifdef _MSC_VER
#pragma comment(lib, "wintrust")
#pragma comment(lib, "crypt32")
#endif

namespace marvik::platform {

namespace {

// The one common-name field of the certificate's subject, read from the decoded name; empty when
// it has none or several (which of them names the publisher is not ours to guess).
std::wstring commonNameOf(const CERT_CONTEXT *cert) {
    CERT_NAME_INFO *name = nullptr;
    DWORD size = 0;
    if (!CryptDecodeObjectEx(X509_ASN_ENCODING, X509_NAME, cert->pCertInfo->Subject.pbData,
                             cert->pCertInfo->Subject.cbData, CRYPT_DECODE_ALLOC_FLAG, nullptr, &name, &size))
        return {};
    const CERT_RDN_ATTR *found = nullptr;
    int count = 0;
    for (DWORD i = 0; i < name->cRDN; ++i) {
        const CERT_RDN &rdn = name->rgRDN[i];
        for (DWORD j = 0; j < rdn.cRDNAttr; ++j) {
            if (std::strcmp(rdn.rgRDNAttr[j].pszObjId, szOID_COMMON_NAME) == 0) {
                found = &rdn.rgRDNAttr[j];
                ++count;
            }
        }
    }
    std::wstring value;
    if (count == 1) {
        const DWORD n = CertRDNValueToStrW(found->dwValueType,
                                           const_cast<CERT_RDN_VALUE_BLOB *>(&found->Value), nullptr, 0);
        if (n > 1) {
            value.resize(n);
            CertRDNValueToStrW(found->dwValueType, const_cast<CERT_RDN_VALUE_BLOB *>(&found->Value),
                               value.data(), n);
            value.resize(n - 1);
        }
    }
    LocalFree(name);
    return value;
}

std::wstring signerOf(HANDLE state) {
    CRYPT_PROVIDER_DATA *prov = WTHelperProvDataFromStateData(state);
    CRYPT_PROVIDER_SGNR *signer = prov ? WTHelperGetProvSignerFromChain(prov, 0, FALSE, 0) : nullptr;
    CRYPT_PROVIDER_CERT *cert = signer ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
    if (!cert || !cert->pCert)
        return {};
    return commonNameOf(cert->pCert);
}

} // namespace

AuthenticodeOutcome verifyAuthenticode(const std::wstring &path) {
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = path.c_str();
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    // Every certificate of the chain, the signer's included, is checked against its issuer's
    // revocation list; a list that cannot be had fails the check.
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_SAFER_FLAG | WTD_REVOCATION_CHECK_CHAIN;

    AuthenticodeOutcome out;
    out.status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    if (out.status == ERROR_SUCCESS) {
        out.trusted = true;
        out.signer = signerOf(data.hWVTStateData);
    }
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return out;
}

} // namespace marvik::platform
