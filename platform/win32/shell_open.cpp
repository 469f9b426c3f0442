/*
 * Hands one path to the Windows shell and turns its numeric answer into a bool.
 */
#include "platform/win32/shell_open.h"

#include <windows.h>

#include <shellapi.h>

namespace marvik::platform {

bool shellOpen(const std::wstring &path) {
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // The returned HINSTANCE is just a number here; 2, file not found, gives false.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace marvik::platform
