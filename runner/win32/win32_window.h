#pragma once

// The base of the host's one top-level window: registers HOST_RUNNER_WIN32_WINDOW, creates the
// window scaled to its monitor's DPI, routes its messages to HandleMessage, keeps a child window
// (the engine's view) over the whole client area and follows the user's dark or light theme.

#include <windows.h>

#include <optional>

namespace marvik::win32 {

inline constexpr wchar_t kWindowClassName[] = L"HOST_RUNNER_WIN32_WINDOW";
inline constexpr int kIconResourceId = 101;

struct Point {
    int x = 0;
    int y = 0;
};
struct Size {
    int width = 0;
    int height = 0;
};

class Win32Window {
public:
    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Origin and size in logical pixels (96 DPI units).
    bool OpenWindow(const wchar_t *title, Point origin, Size size);
    void ReleaseWindow();
    void SetQuitOnDestroy(bool quit) { quitOnDestroy_ = quit; }
    void AttachContent(HWND content);
    RECT ContentRect() const;
    HWND GetHandle() const { return window_; }
    HWND ChildContent() const { return childContent_; }

    // Live objects of this class in the process.
    static int liveWindowCount();
    static bool classRegistered();

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool OnWindowCreated() { return true; }
    virtual void OnWindowDestroyed() {}

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    bool quitOnDestroy_ = false;
    HWND window_ = nullptr;
    HWND childContent_ = nullptr;
};

// The theme's wish for the title bar: true for dark, false for light, nothing when the value
// "AppsUseLightTheme" cannot be read (the system default stays).
std::optional<bool> TitleBarWantsDark();
void ApplyTitleBarTheme(HWND window);

// The DPI of the monitor nearest to a point (96 where the system cannot say).
unsigned MonitorDpiAt(Point point);

} // namespace marvik::win32
