#include "platform/win32/authenticode_verifier.h"

#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <windows.h>

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#ifdef _MSC_VER
#pragma comment(lib, "wintrust")
#pragma comment(lib, "crypt32")
#endif

namespace marvik::platform {

namespace {

struct Outcome {
    bool trusted = false;
    QString signer;
    QString error;
};

QString signerOf(HANDLE state) {
    CRYPT_PROVIDER_DATA *prov = WTHelperProvDataFromStateData(state);
    CRYPT_PROVIDER_SGNR *signer = prov ? WTHelperGetProvSignerFromChain(prov, 0, FALSE, 0) : nullptr;
    CRYPT_PROVIDER_CERT *cert = signer ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
    if (!cert || !cert->pCert)
        return {};
    wchar_t name[512] = {};
    const DWORD n = CertGetNameStringW(cert->pCert, CERT_NAME_ATTR_TYPE, 0,
                                       const_cast<char *>(szOID_COMMON_NAME), name, 512);
    return n > 1 ? QString::fromWCharArray(name, int(n - 1)) : QString();
}

Outcome check(const QString &path) {
    const std::wstring wide = path.toStdWString();
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = wide.c_str();
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_SAFER_FLAG | WTD_CACHE_ONLY_URL_RETRIEVAL;

    Outcome out;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    if (status == ERROR_SUCCESS) {
        out.trusted = true;
        out.signer = signerOf(data.hWVTStateData);
    } else {
        out.error = QStringLiteral("the file has no valid signature (0x%1)")
                        .arg(quint32(status), 8, 16, QLatin1Char('0'));
    }
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return out;
}

} // namespace

void AuthenticodeVerifier::verify(const QString &filePath, const QString &expectedPublisher, QObject *context,
                                  Handler onResult) {
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    const QString path = QFileInfo(filePath).absoluteFilePath();
    auto outcome = std::make_shared<Outcome>();
    // WinVerifyTrust can take a while; it runs off the UI thread and answers here.
    QThread *worker = QThread::create([outcome, path] { *outcome = check(path); });
    connect(worker, &QThread::finished, this, [=] {
        worker->deleteLater();
        CodeSignatureResult r;
        r.publisher = outcome->signer;
        if (expectedPublisher.isEmpty())
            r.error = QStringLiteral("no expected publisher");
        else if (!outcome->trusted)
            r.error = outcome->error;
        else if (r.publisher != expectedPublisher)
            r.error = QStringLiteral("signed by %1, not by %2").arg(r.publisher, expectedPublisher);
        else
            r.valid = true;
        if ((!hadContext || guard) && onResult)
            onResult(r);
    });
    worker->start();
}

} // namespace marvik::platform
