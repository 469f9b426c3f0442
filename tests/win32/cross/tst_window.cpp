// The base window: its class, the child content, DPI scaling and the title bar's theme decision.
#include "check.h"
#include "win32_test_support.h"

#include "runner/win32/win32_window.h"

#include <optional>

using marvik::win32::Win32Window;

namespace {

// Asks Windows itself, so the result does not depend on what Win32Window believes about its class.
// The call fails unless cbSize is set.
bool ClassExists() {
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    return GetClassInfoExW(GetModuleHandleW(nullptr), marvik::win32::kWindowClassName, &info) != 0;
}

// In screen coordinates; all zeros if the call fails.
RECT WindowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// A WS_CHILD window cannot be created without a parent. HWND_MESSAGE serves until AttachContent
// gives it the real one.
HWND MakeChild() {
    return CreateWindowExW(0, L"STATIC", L"content", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, HWND_MESSAGE,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

// A registry value of the current user, put back as it was when the case ends.
class SavedValue {
public:
    // The pointers are kept, not the texts, so both strings must outlive the object; the cases
    // pass literals. When there is no value, saved_ stays empty and the destructor removes
    // whatever the case has set.
    SavedValue(const wchar_t *key, const wchar_t *name) : key_(key), name_(name) {
        DWORD value = 0, size = sizeof(value);
        if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) ==
            ERROR_SUCCESS)
            saved_ = value;
    }
    ~SavedValue() {
        if (saved_)
            Set(*saved_);
        else
            Remove();
    }
    void Set(DWORD value) const {
        RegSetKeyValueW(HKEY_CURRENT_USER, key_, name_, REG_DWORD, &value, sizeof(value));
    }
    void SetText(const wchar_t *text) const {
        // The size is in bytes and includes the closing zero: "0" takes 4.
        RegSetKeyValueW(HKEY_CURRENT_USER, key_, name_, REG_SZ, text,
                        DWORD((wcslen(text) + 1) * sizeof(wchar_t)));
    }
    void Remove() const { RegDeleteKeyValueW(HKEY_CURRENT_USER, key_, name_); }

private:
    const wchar_t *key_;
    const wchar_t *name_;
    std::optional<DWORD> saved_;
};

} // namespace

CASE("class registered once and gone after the last object") {
    CHECK(!ClassExists());
    CHECK_EQ(Win32Window::liveWindowCount(), 0);
    auto first = std::make_unique<Win32Window>();
    auto second = std::make_unique<Win32Window>();
    // Objects are counted, not open windows: there are two before either has been opened.
    CHECK_EQ(Win32Window::liveWindowCount(), 2);
    REQUIRE(first->OpenWindow(L"first", {10, 10}, {100, 100}));
    REQUIRE(second->OpenWindow(L"second", {20, 20}, {100, 100}));
    CHECK(ClassExists());
    CHECK(first->GetHandle() != nullptr);
    CHECK(first->GetHandle() != second->GetHandle());

    // A window destroyed from outside leaves its object and the class alone.
    DestroyWindow(first->GetHandle());
    // The object learns of the destruction and drops its handle, so it does not keep one that
    // Windows may give out again.
    CHECK(first->GetHandle() == nullptr);
    CHECK(ClassExists());

    // The second object still lives, so the class has to stay.
    first.reset();
    CHECK(ClassExists());
    // Taken before the reset, because the object cannot be asked afterwards.
    HWND secondWindow = second->GetHandle();
    second.reset();
    CHECK(!IsWindow(secondWindow));
    CHECK(!ClassExists());
    CHECK(!Win32Window::classRegistered());
    CHECK_EQ(Win32Window::liveWindowCount(), 0);

    // The class must be registered anew after it was removed; a flag left set would make this
    // opening fail.
    Win32Window again;
    REQUIRE(again.OpenWindow(L"again", {10, 10}, {50, 50}));
    CHECK(ClassExists());
}

CASE("the child content fills the client area") {
    Win32Window window;
    REQUIRE(window.OpenWindow(L"host", {10, 10}, {200, 200}));
    HWND child = MakeChild();
    REQUIRE(child != nullptr);
    window.AttachContent(child);
    CHECK(GetParent(child) == window.GetHandle());

    // The sizes go wider but lower, then smaller both ways, so the content has to follow in either
    // direction.
    const int sizes[][2] = {{300, 400}, {640, 200}, {120, 90}};
    for (const auto &size : sizes) {
        // The window belongs to this thread, so its size messages are handled before the call
        // returns and the child can be measured at once.
        SetWindowPos(window.GetHandle(), nullptr, 0, 0, size[0], size[1], SWP_NOMOVE | SWP_NOZORDER);
        const RECT client = window.ContentRect();
        RECT placed = WindowRect(child);
        // The rectangle is converted as two corner points from screen to client coordinates, to be
        // comparable with ContentRect.
        MapWindowPoints(nullptr, window.GetHandle(), reinterpret_cast<POINT *>(&placed), 2);
        CHECK_EQ(placed.left, client.left);
        CHECK_EQ(placed.top, client.top);
        CHECK_EQ(placed.right, client.right);
        CHECK_EQ(placed.bottom, client.bottom);
    }
}

CASE("a DPI change takes the suggested rectangle") {
    Win32Window window;
    REQUIRE(window.OpenWindow(L"host", {10, 10}, {200, 200}));
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    // Not the old size scaled: 200 at 144 DPI would be 300. A result of 486 by 700 can therefore
    // only come from this rectangle.
    RECT suggested{40, 60, 40 + 486, 60 + 700};
    CHECK_EQ(SendMessageW(window.GetHandle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                          reinterpret_cast<LPARAM>(&suggested)),
             LRESULT(0));
    const RECT now = WindowRect(window.GetHandle());
    CHECK_EQ(now.left, 40L);
    CHECK_EQ(now.top, 60L);
    CHECK_EQ(now.right - now.left, 486L);
    CHECK_EQ(now.bottom - now.top, 700L);
    // Taking the new rectangle must not activate the window.
    CHECK(GetActiveWindow() != window.GetHandle());
    DestroyWindow(other);
}

CASE("creation is scaled at LogPixels 144") {
    // Declared first, so the old value is put back only after the child has ended, on an early
    // return as well.
    SavedValue logPixels(L"Control Panel\\Desktop", L"LogPixels");
    logPixels.Set(144);
    // The system DPI is read when a process starts: the window is made by a child process.
    auto child = w32test::Start(w32test::BesideMe(L"w32_window.exe"), L"child:dpi144");
    REQUIRE(child != nullptr);
    // The child's own checks reach this process only through its exit code.
    CHECK_EQ(child->Wait(), DWORD(0));
}

// Meant to be started by the case above, whose argument carries this name; it counts on the
// LogPixels set there.
CASE("child:dpi144") {
    // Has to come before the first window. A process that is not DPI aware is told 96 whatever the
    // setting.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    CHECK_EQ(marvik::win32::MonitorDpiAt({101, 11}), 144u);
    Win32Window window;
    REQUIRE(window.OpenWindow(L"host", {101, 11}, {200, 100}));
    const RECT r = WindowRect(window.GetHandle());
    // 144 / 96 is 1.5. The odd origin shows that fractions are cut off: 101 gives 151.5 and
    // becomes 151, 11 gives 16.5 and becomes 16. The size 200 by 100 becomes exactly 300 by 150.
    CHECK_EQ(r.left, 151L);
    CHECK_EQ(r.top, 16L);
    CHECK_EQ(r.right - r.left, 300L);
    CHECK_EQ(r.bottom - r.top, 150L);
}

CASE("title bar follows AppsUseLightTheme") {
    const wchar_t *key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    // The destructor puts the user's own theme choice back after the changes below.
    SavedValue theme(key, L"AppsUseLightTheme");
    using marvik::win32::TitleBarWantsDark;
    theme.Set(0);
    CHECK_EQ(TitleBarWantsDark(), std::optional<bool>(true));
    theme.Set(1);
    CHECK_EQ(TitleBarWantsDark(), std::optional<bool>(false));
    // An absent value is a third answer, neither dark nor light, so the caller can tell that no
    // choice was made.
    theme.Remove();
    CHECK(!TitleBarWantsDark().has_value());
    theme.SetText(L"0"); // the wrong type counts as absent
    CHECK(!TitleBarWantsDark().has_value());

    // Applied at creation and on a colour change; wine's DWM takes it without effect.
    theme.Set(0);
    Win32Window window;
    REQUIRE(window.OpenWindow(L"host", {10, 10}, {100, 100}));
    // Only the return value is checked here, not the colour of the title bar.
    CHECK_EQ(SendMessageW(window.GetHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0), LRESULT(0));
}

CHECK_MAIN
