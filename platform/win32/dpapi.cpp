#include "platform/win32/dpapi.h"

#include <windows.h>

#include <dpapi.h>

// MSVC links crypt32 from here; other toolchains need it on the link line.
#ifdef _MSC_VER
#pragma comment(lib, "crypt32.lib")
#endif

namespace marvik::platform {

namespace {

// Ties the protected values to this program, so other DPAPI users of the
// same account cannot open them by accident.
const char kEntropy[] = "Marvik preference secret";

std::optional<std::string> transform(std::string_view in, bool protect) {
    DATA_BLOB input{DWORD(in.size()), reinterpret_cast<BYTE *>(const_cast<char *>(in.data()))};
    DATA_BLOB entropy{DWORD(sizeof(kEntropy) - 1), reinterpret_cast<BYTE *>(const_cast<char *>(kEntropy))};
    DATA_BLOB output{0, nullptr};
    const BOOL ok = protect ? CryptProtectData(&input, L"Marvik", &entropy, nullptr, nullptr,
                                               CRYPTPROTECT_UI_FORBIDDEN, &output)
                            : CryptUnprotectData(&input, nullptr, &entropy, nullptr, nullptr,
                                                 CRYPTPROTECT_UI_FORBIDDEN, &output);
    if (!ok)
        return std::nullopt;
    std::string result(reinterpret_cast<const char *>(output.pbData), output.cbData);
    SecureZeroMemory(output.pbData, output.cbData);
    LocalFree(output.pbData);
    return result;
}

} // namespace

std::optional<std::string> dpapiProtect(std::string_view plain) {
    return transform(plain, true);
}

std::optional<std::string> dpapiUnprotect(std::string_view sealed) {
    if (sealed.empty())
        return std::nullopt;
    return transform(sealed, false);
}

} // namespace marvik::platform
