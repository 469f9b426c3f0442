#include "runner/win32/single_instance.h"

#include "runner/instance_name.h"

#include <windows.h>

#include <tlhelp32.h>

#include <memory>
#include <string>
#include <vector>

namespace marvik::win32 {

namespace {

std::wstring OwnFileName() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    path.resize(length);
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The user SID of a process's token, as bytes; empty when it cannot be read.
std::vector<BYTE> UserSid(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    std::vector<BYTE> sid;
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        PSID user = reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid;
        if (IsValidSid(user)) {
            const auto *bytes = static_cast<const BYTE *>(user);
            sid.assign(bytes, bytes + GetLengthSid(user));
        }
    }
    CloseHandle(token);
    return sid;
}

} // namespace

void TerminateOtherInstances() {
    const std::wstring ownName = OwnFileName();
    const DWORD ownId = GetCurrentProcessId();
    DWORD ownSession = 0;
    const std::vector<BYTE> ownSid = UserSid(GetCurrentProcess());
    if (ownName.empty() || ownSid.empty() || !ProcessIdToSessionId(ownId, &ownSession))
        return;

    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == ownId ||
            !runner::sameInstanceName<wchar_t>(entry.szExeFile, std::wstring_view(ownName)))
            continue;
        DWORD session = 0;
        if (!ProcessIdToSessionId(entry.th32ProcessID, &session) || session != ownSession)
            continue;
        HANDLE process =
            OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process)
            continue;
        if (UserSid(process) == ownSid)
            TerminateProcess(process, 0xFFFFFFFF);
        CloseHandle(process);
    }
    CloseHandle(snapshot);
}

} // namespace marvik::win32
