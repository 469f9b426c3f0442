/*
 * Watches the mouse across the desktop from a thread of its own, where a low-level hook zeroes the
 * minute count and advances an event counter. Windows calls the hook through that thread's message
 * loop, so the loop must keep running. Atomics carry the results to other threads.
 */
#include "runner/win32/idle_watch.h"

#include <windows.h>

namespace marvik::win32 {

std::atomic<int> idleMinutes{0};
std::atomic<unsigned> mouseEvents{0};

namespace {

HHOOK mouseHook = nullptr;
std::atomic<bool> hookInstalled{false};
std::atomic<bool> started{false};

LRESULT CALLBACK IdleMouseHookProc(int code, WPARAM wparam, LPARAM lparam) {
    if (code >= 0 && lparam != 0) {
        idleMinutes.store(0, std::memory_order_relaxed);
        mouseEvents.fetch_add(1, std::memory_order_relaxed);
    }
    return CallNextHookEx(mouseHook, code, wparam, lparam);
}

DWORD WINAPI IdleWatchThread(void *) {
    mouseHook = SetWindowsHookExW(WH_MOUSE_LL, IdleMouseHookProc, GetModuleHandleW(nullptr), 0);
    hookInstalled.store(mouseHook != nullptr);
    // The hook runs inside GetMessageW; the loop only waits, and nothing posts to this thread.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (mouseHook)
        UnhookWindowsHookEx(mouseHook);
    return 0;
}

} // namespace

void StartIdleWatch() {
    // The exchange lets one caller through even when several arrive together.
    if (started.exchange(true))
        return;
    DWORD id = 0;
    if (HANDLE thread = CreateThread(nullptr, 0, IdleWatchThread, nullptr, 0, &id))
        CloseHandle(thread);
}

bool IdleWatchReady() {
    return hookInstalled.load();
}

} // namespace marvik::win32
