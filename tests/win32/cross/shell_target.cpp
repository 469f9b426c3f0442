// Started by the shell in the platform suite: proves it ran by leaving "<own path>.ran".
#include <windows.h>

#include <string>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int) {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    HANDLE marker =
        CreateFileW((path + L".ran").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (marker == INVALID_HANDLE_VALUE)
        return 1;
    CloseHandle(marker);
    return 0;
}
