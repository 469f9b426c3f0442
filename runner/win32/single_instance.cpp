/*
 * Walks a snapshot of the system's processes and orders the copies of this program by creation
 * time. The caller's own file name, user SID, session and start key are gathered first, because
 * every candidate is measured against them; when one of these or the snapshot cannot be had,
 * nothing is ended and the caller carries on. Matching older copies are held as open handles and
 * ended only after the walk has met no newer one.
 */
#include "runner/win32/single_instance.h"

#include "runner/instance_name.h"

#include <windows.h>

#include <tlhelp32.h>

#include <compare>
#include <memory>
#include <string>
#include <vector>

namespace marvik::win32 {

namespace {

std::wstring OwnFileName() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    path.resize(length);
    // Snapshot entries carry a bare file name, so the directories are cut off before the
    // comparison. A failed GetModuleFileNameW leaves an empty path, which comes back as an empty
    // name.
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The user SID of a process's token, as bytes; empty when it cannot be read.
std::vector<BYTE> UserSid(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    // This call only asks for the needed byte count; size stays 0 when even that fails, and the
    // second call is skipped.
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    std::vector<BYTE> sid;
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        PSID user = reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid;
        if (IsValidSid(user)) {
            // The SID lies inside buffer, so its bytes are copied out and can later be compared by
            // content.
            const auto *bytes = static_cast<const BYTE *>(user);
            sid.assign(bytes, bytes + GetLengthSid(user));
        }
    }
    CloseHandle(token);
    return sid;
}

// When a process was created, with its id to order two created in the same instant; the later
// key is the newer copy.
struct StartKey {
    ULONGLONG created = 0;
    DWORD id = 0;
    // Members compare in declaration order: created decides and id only breaks a tie.
    auto operator<=>(const StartKey &) const = default;
};

bool StartKeyOf(HANDLE process, DWORD id, StartKey *key) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return false;
    *key = {(ULONGLONG(created.dwHighDateTime) << 32) | created.dwLowDateTime, id};
    return true;
}

class ProcessHandle {
public:
    // Takes ownership of a handle that must be valid, since the destructor closes it
    // unconditionally.
    explicit ProcessHandle(HANDLE handle) : handle_(handle) {}
    ~ProcessHandle() { CloseHandle(handle_); }
    ProcessHandle(const ProcessHandle &) = delete;
    ProcessHandle &operator=(const ProcessHandle &) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

} // namespace

bool TerminateOtherInstances() {
    const std::wstring ownName = OwnFileName();
    const DWORD ownId = GetCurrentProcessId();
    DWORD ownSession = 0;
    StartKey ownKey;
    const std::vector<BYTE> ownSid = UserSid(GetCurrentProcess());
    // An empty own SID has to stop here: another process's unreadable SID is empty too, and the
    // two would compare equal.
    if (ownName.empty() || ownSid.empty() || !ProcessIdToSessionId(ownId, &ownSession) ||
        !StartKeyOf(GetCurrentProcess(), ownId, &ownKey))
        return true;

    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return true;
    // Every other copy first: none is ended while a newer one may still be among them.
    std::vector<std::unique_ptr<ProcessHandle>> older;
    bool newest = true;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more && newest;
         more = Process32NextW(snapshot, &entry)) {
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
        // While this handle is open the process id cannot be reused, so the process ended later is
        // the one checked here. A continue below closes it.
        auto copy = std::make_unique<ProcessHandle>(process);
        StartKey key;
        if (UserSid(process) != ownSid || !StartKeyOf(process, entry.th32ProcessID, &key))
            continue;
        if (key > ownKey)
            newest = false;
        else
            older.push_back(std::move(copy));
    }
    CloseHandle(snapshot);
    if (newest)
        for (const auto &copy : older)
            TerminateProcess(copy->Get(), 0xFFFFFFFF);
    return newest;
}

} // namespace marvik::win32
