/*
 * Creates a DPI-scaled top-level window and ties it to its C++ object through the window's user
 * data. The object travels as the creation parameter, WindowProcedure stores it on WM_NCCREATE,
 * and later messages go to HandleMessage until the user data is cleared. The window class is
 * shared by all objects: the first OpenWindow registers it, and ReleaseWindow drops it once the
 * count of live objects is 0. Both that count and the registered flag are plain globals without a
 * lock.
 */
#include "runner/win32/win32_window.h"

#include <dwmapi.h>

namespace marvik::win32 {

namespace {

int liveCount = 0;
bool registered = false;

// Not in every SDK header; the value the system has used since Windows 10 20H1.
constexpr DWORD kUseImmersiveDarkMode = 20;

void RegisterWindowClass(WNDPROC procedure) {
    if (registered)
        return;
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kIconResourceId));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClassName;
    RegisterClassW(&windowClass);
    registered = true;
}

// The function is looked up at run time because older systems lack it; a direct import would keep
// the program from starting there.
void EnableNonClientScaling(HWND window) {
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    using Fn = BOOL(WINAPI *)(HWND);
    if (auto enable = reinterpret_cast<Fn>(GetProcAddress(user32, "EnableNonClientDpiScaling")))
        enable(window);
    FreeLibrary(user32);
}

} // namespace

Win32Window::Win32Window() {
    ++liveCount;
}

Win32Window::~Win32Window() {
    // The count drops before the release, so the last object finds 0 there and unregisters the
    // class. Being in the base destructor, the OnWindowDestroyed call inside reaches this class's
    // version, not an override.
    --liveCount;
    ReleaseWindow();
}

int Win32Window::liveWindowCount() {
    return liveCount;
}

bool Win32Window::classRegistered() {
    return registered;
}

unsigned MonitorDpiAt(Point point) {
    HMONITOR monitor = MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONEAREST);
    // shcore is there from Windows 8.1 on; before that the system DPI is every monitor's.
    if (HMODULE shcore = LoadLibraryA("shcore.dll")) {
        using Fn = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
        auto getDpi = reinterpret_cast<Fn>(GetProcAddress(shcore, "GetDpiForMonitor"));
        UINT x = 0, y = 0;
        // A failed call or a zero DPI falls through to the system DPI below.
        const bool ok = getDpi && SUCCEEDED(getDpi(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y)) && x > 0;
        FreeLibrary(shcore);
        if (ok)
            return x;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? unsigned(dpi) : 96u;
}

bool Win32Window::OpenWindow(const wchar_t *title, Point origin, Size size) {
    // A second OpenWindow replaces the first window. The class stays registered through this, as
    // the object itself still counts as live.
    ReleaseWindow();
    RegisterWindowClass(WindowProcedure);
    // At 144 DPI the scale is 1.5, so a logical width of 1280 becomes 1920 pixels and an origin of
    // 10 becomes 15.
    const double scale = MonitorDpiAt(origin) / 96.0;
    HWND window = CreateWindowExW(0, kWindowClassName, title, WS_OVERLAPPEDWINDOW, int(origin.x * scale),
                                  int(origin.y * scale), int(size.width * scale), int(size.height * scale),
                                  nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    ApplyTitleBarTheme(window);
    // window_ was already set by WindowProcedure during CreateWindowExW, so an override can use
    // GetHandle and AttachContent here. Its result becomes that of OpenWindow.
    return OnWindowCreated();
}

void Win32Window::ReleaseWindow() {
    // Runs on every call, even with no window open: before each OpenWindow, on WM_DESTROY and from
    // the destructor. An override must therefore bear being called repeatedly.
    OnWindowDestroyed();
    if (window_) {
        HWND window = window_;
        window_ = nullptr;
        // Dropped on purpose, not closed by the user: its WM_DESTROY must not reach us (we may be
        // half destroyed) nor end the message loop.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    if (liveCount == 0 && registered) {
        UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr));
        registered = false;
    }
}

// Needs an open window. The child is sized at once, because WM_SIZE places it only on later
// changes.
void Win32Window::AttachContent(HWND content) {
    childContent_ = content;
    SetParent(content, window_);
    const RECT frame = ContentRect();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(content);
}

RECT Win32Window::ContentRect() const {
    // A client rectangle starts at 0,0, so right and bottom are also its width and height.
    RECT frame{};
    GetClientRect(window_, &frame);
    return frame;
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
        auto *self = static_cast<Win32Window *>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // Has to happen during WM_NCCREATE to take effect for this window.
        EnableNonClientScaling(window);
        self->window_ = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // Messages that arrive before WM_NCCREATE or after the link is cleared find 0 here and get the
    // default handling.
    if (auto *self = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return self->HandleMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        // The system is already destroying the window, so the handle is cleared first;
        // ReleaseWindow then runs the hook without calling DestroyWindow again.
        window_ = nullptr;
        ReleaseWindow();
        if (quitOnDestroy_)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        const RECT *suggested = reinterpret_cast<const RECT *>(lparam);
        // Taking the suggested rectangle keeps the window's apparent size on the new monitor. The
        // size change brings a WM_SIZE, which refits the child.
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (childContent_) {
            const RECT frame = ContentRect();
            MoveWindow(childContent_, frame.left, frame.top, frame.right - frame.left,
                       frame.bottom - frame.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        // Activation gives the focus to the top-level window, so it is passed on for the keyboard
        // to reach the child.
        if (childContent_)
            SetFocus(childContent_);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplyTitleBarTheme(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

std::optional<bool> TitleBarWantsDark() {
    DWORD light = 0;
    DWORD size = sizeof(light);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The stored value speaks of light, so it is inverted: 0 means dark, anything else light.
    return light == 0;
}

void ApplyTitleBarTheme(HWND window) {
    const std::optional<bool> dark = TitleBarWantsDark();
    if (!dark)
        return;
    // The attribute is read as a four-byte BOOL; a C++ bool would have the wrong size.
    const BOOL value = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &value, sizeof(value));
}

} // namespace marvik::win32
