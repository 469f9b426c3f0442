#pragma once

// Helpers of the cross-built suites: files beside the test programs, fresh temporary folders,
// child processes, waiting on a condition while this thread's messages keep flowing, and the
// record file the test host writes.

#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace w32test {

inline std::wstring ExecutableFolder() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return path.substr(0, path.find_last_of(L"\\/"));
}

inline std::wstring BesideMe(const std::wstring &file) {
    return ExecutableFolder() + L"\\" + file;
}

// An empty folder of its own under the user's temporary folder.
inline std::wstring FreshFolder(const std::wstring &name) {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder =
        std::wstring(temp) + L"marvik-" + name + L"-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Polls until done() holds, dispatching this thread's messages in between; false on timeout.
inline bool WaitUntil(const std::function<bool()> &done, DWORD timeoutMs = 60000) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() > end)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

class Child {
public:
    explicit Child(PROCESS_INFORMATION info) : info_(info) {}
    ~Child() {
        if (Running())
            TerminateProcess(info_.hProcess, 1);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    DWORD Id() const { return info_.dwProcessId; }
    bool Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
    // The exit code, or STILL_ACTIVE when it has not ended in time.
    DWORD Wait(DWORD timeoutMs = 60000) const {
        if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0)
            return STILL_ACTIVE;
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION info_;
};

// Starts a program with a command-line tail; the environment is this process's.
inline std::unique_ptr<Child> Start(const std::wstring &program, const std::wstring &arguments = {}) {
    std::wstring commandLine = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        // Say why, so that a failure seen once under load can be told apart.
        std::fprintf(stderr, "CreateProcessW %ls: error %lu\n", program.c_str(), GetLastError());
        return nullptr;
    }
    return std::make_unique<Child>(info);
}

// The main window of the host process with this id, once it holds its view (so its start-up,
// the single-instance step and the engine among it, is done).
inline HWND WaitHostWindow(DWORD processId, DWORD timeoutMs = 60000) {
    struct Search {
        DWORD processId;
        HWND found;
    } search{processId, nullptr};
    WaitUntil(
        [&] {
            EnumWindows(
                [](HWND window, LPARAM data) -> BOOL {
                    auto *s = reinterpret_cast<Search *>(data);
                    DWORD owner = 0;
                    GetWindowThreadProcessId(window, &owner);
                    wchar_t name[64] = {};
                    GetClassNameW(window, name, 64);
                    if (owner == s->processId && std::wstring(name) == L"HOST_RUNNER_WIN32_WINDOW" &&
                        GetWindow(window, GW_CHILD) != nullptr) {
                        s->found = window;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs);
    return search.found;
}

inline std::string ReadWholeFile(const std::wstring &path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string data;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        data.append(buffer, got);
    CloseHandle(file);
    return data;
}

// The test host's records, each "name<TAB>length<TAB>bytes<LF>", as (name, bytes) pairs.
inline std::vector<std::pair<std::string, std::string>> ReadRecords(const std::wstring &path) {
    const std::string data = ReadWholeFile(path);
    std::vector<std::pair<std::string, std::string>> records;
    size_t at = 0;
    while (at < data.size()) {
        const size_t tab = data.find('\t', at);
        const size_t tab2 = tab == std::string::npos ? tab : data.find('\t', tab + 1);
        if (tab2 == std::string::npos)
            break;
        const size_t length = std::stoul(data.substr(tab + 1, tab2 - tab - 1));
        if (tab2 + 1 + length + 1 > data.size())
            break;
        records.emplace_back(data.substr(at, tab - at), data.substr(tab2 + 1, length));
        at = tab2 + 1 + length + 1;
    }
    return records;
}

} // namespace w32test
