// The Windows host's entry point: the engine project from "data" beside the executable, the
// hidden main window, and the message loop until that window is destroyed.

#include "runner/win32/host_window.h"
#include "runner/win32/utf8_text.h"

#include <windows.h>

#include <io.h>
#include <objbase.h>

#include <cstdio>
#include <iostream>
#include <memory>

namespace {

// A console of its own for a process started under a debugger without one.
void AttachDebugConsole() {
    if (!AllocConsole())
        return;
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
}

std::wstring ExecutableFolder() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

} // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        AttachDebugConsole();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    using namespace marvik::win32;
    EngineProject project = EngineProject::FromDataFolder(ExecutableFolder() + L"\\data");
    project.entrypointArguments = Utf8CommandLineArguments();
    auto window = std::make_unique<HostWindow>(project);
    // Any point of a monitor serves: the window is made 0 x 0 and hidden, and the application
    // places it; the origin only picks the monitor whose DPI scales the creation.
    if (!window->OpenWindow(L"marvik", {10, 10}, {0, 0}))
        return window->Yielded() ? 0 : 1;
    window->SetQuitOnDestroy(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoUninitialize();
    return 0;
}
