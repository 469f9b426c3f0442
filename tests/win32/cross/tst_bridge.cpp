// The host window in this process over the test engine: idle minutes from the minute tick and
// the desktop's mouse, the bridge channel's replies, raising, and the engine's hooks.
#include "check.h"
#include "test_engine.h"
#include "win32_test_support.h"

#include "runner/win32/host_window.h"
#include "runner/win32/idle_watch.h"

using marvik::win32::HostWindow;
using marvik::win32::idleMinutes;

namespace {

// Long enough that the real timer stays quiet during a case, which leaves Tick() in control of the
// count.
constexpr UINT kHour = 3600 * 1000;

// Opens a host window and keeps a plain pointer to the engine that the window owns; the pointer is
// good only while the window lives. The factory captures this object, so a Host should stay where
// it was built.
struct Host {
    w32test::TestEngine *engine = nullptr;
    std::unique_ptr<HostWindow> window;

    explicit Host(UINT tickMs = kHour) {
        auto factory = [this](const marvik::win32::EngineProject &project, int width, int height) {
            auto made = std::make_unique<w32test::TestEngine>(project, width, height, true);
            // Taken before ownership moves on, as this is the last point where the concrete type
            // is known.
            engine = made.get();
            return std::unique_ptr<marvik::win32::HostEngine>(std::move(made));
        };
        window = std::make_unique<HostWindow>(marvik::win32::EngineProject{}, factory,
                                              marvik::win32::HostOptions{tickMs, false});
        opened = window->OpenWindow(L"marvik", {10, 10}, {0, 0});
    }
    HWND Handle() const { return window->GetHandle(); }
    std::optional<std::string> Call(const std::string &method) const {
        return engine->HandlerChannel()->Call(method);
    }
    // SendMessageW returns after the window has handled the message, so the new count can be read
    // straight away.
    void Tick(int times) const {
        for (int i = 0; i < times; ++i)
            SendMessageW(Handle(), WM_TIMER, marvik::win32::IDT_IDLE_MINUTE, 0);
    }
    bool opened = false;
};

// A hook procedure cannot carry captured state, hence a counter at namespace level.
std::atomic<int> keysSeen{0};
LRESULT CALLBACK SeeKeys(int code, WPARAM wparam, LPARAM lparam) {
    // A negative code must be passed on without being looked at, as the hook rules demand.
    if (code >= 0)
        keysSeen.fetch_add(1);
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

void SendKey(WORD key) {
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

} // namespace

CASE("the engine is set up and the channel carries the handler") {
    Host host;
    REQUIRE(host.opened);
    REQUIRE(host.engine != nullptr);
    CHECK_EQ(host.engine->pluginRegistrations, 1);
    REQUIRE(host.engine->HandlerChannel() != nullptr);
    CHECK_EQ(host.engine->HandlerChannel()->Name(), std::string("diviradivAzaraza"));
    CHECK(host.window->ChildContent() == host.engine->View());
    CHECK(GetParent(host.engine->View()) == host.Handle());
    // Opening creates the window but does not show it.
    CHECK(!IsWindowVisible(host.Handle()));
    SendMessageW(host.Handle(), WM_FONTCHANGE, 0, 0);
    CHECK_EQ(host.engine->fontReloads, 1);
}

CASE("a host without a view does not open") {
    auto factory = [](const marvik::win32::EngineProject &project, int width, int height) {
        return std::unique_ptr<marvik::win32::HostEngine>(
            std::make_unique<w32test::TestEngine>(project, width, height, false));
    };
    HostWindow window(marvik::win32::EngineProject{}, factory, marvik::win32::HostOptions{kHour, false});
    CHECK(!window.OpenWindow(L"marvik", {10, 10}, {0, 0}));
    CHECK(window.Engine() == nullptr);
}

CASE("the minute timer counts") {
    // With a tick of 20 ms the count reaches 3 after roughly 60 ms.
    Host host(20);
    REQUIRE(host.opened);
    idleMinutes.store(0);
    CHECK(w32test::WaitUntil([] { return idleMinutes.load() >= 3; }));
    // A reply is the count at that moment, in decimal.
    const int before = idleMinutes.load();
    const std::optional<std::string> reply = host.Call("getStandbyCheck");
    REQUIRE(reply.has_value());
    // The timer keeps running, so the reply is checked against readings taken before and after it,
    // not against one exact value.
    const int answered = std::stoi(*reply);
    CHECK(answered >= before && answered <= idleMinutes.load());
}

CASE("mouse events reset the count, keys do not") {
    Host host;
    REQUIRE(host.opened);
    // Input sent before the watch is ready could go unnoticed, and the resets below would then
    // never come.
    REQUIRE(w32test::WaitUntil([] { return marvik::win32::IdleWatchReady(); }));
    idleMinutes.store(0);
    host.Tick(3);
    CHECK_EQ(host.Call("getStandbyCheck"), std::optional<std::string>("3"));

    // Keys go by: once this thread's own keyboard hook has seen them, the count is unchanged.
    HHOOK keys = SetWindowsHookExW(WH_KEYBOARD_LL, SeeKeys, GetModuleHandleW(nullptr), 0);
    REQUIRE(keys != nullptr);
    keysSeen.store(0);
    SendKey('A');
    SendKey(VK_SPACE);
    // Two keys with one press and one release each make four events.
    CHECK(w32test::WaitUntil([] { return keysSeen.load() >= 4; }));
    UnhookWindowsHookEx(keys);
    CHECK_EQ(idleMinutes.load(), 3);

    struct Row {
        const char *what;
        DWORD flags;
        LONG dx;
        DWORD data;
    };
    const Row rows[] = {
        {"move", MOUSEEVENTF_MOVE, 7, 0},
        {"button down", MOUSEEVENTF_LEFTDOWN, 0, 0},
        {"button up", MOUSEEVENTF_LEFTUP, 0, 0},
        {"wheel", MOUSEEVENTF_WHEEL, 0, DWORD(WHEEL_DELTA)},
    };
    // The count is raised before each kind of event, so reaching zero proves that this event
    // caused the reset and not an earlier one.
    for (const Row &row : rows) {
        host.Tick(2);
        CHECK(idleMinutes.load() >= 2);
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = row.dx;
        input.mi.dwFlags = row.flags;
        input.mi.mouseData = row.data;
        CHECK_EQ(SendInput(1, &input, sizeof(INPUT)), UINT(1));
        // CHECK hands back its condition, so the loop can name the event that failed and carry on
        // with the rest.
        if (!CHECK(w32test::WaitUntil([] { return idleMinutes.load() == 0; }, 20000)))
            std::printf("  after: %s\n", row.what);
    }
    CHECK_EQ(host.Call("getStandbyCheck"), std::optional<std::string>("0"));
}

CASE("SetNewMsg raises the window and gets no reply") {
    Host host;
    REQUIRE(host.opened);
    // Starting minimised makes the case prove both restoring and showing.
    ShowWindow(host.Handle(), SW_MINIMIZE);
    CHECK(IsIconic(host.Handle()));
    CHECK(!host.Call("SetNewMsg").has_value());
    CHECK(IsWindowVisible(host.Handle()));
    CHECK(!IsIconic(host.Handle()));
    // Raising must not leave the window pinned above all others.
    CHECK((GetWindowLongW(host.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) == 0);
}

CASE("other method names get no reply") {
    Host host;
    REQUIRE(host.opened);
    // Wrong case, a trailing space, a shortened name and an empty one: names must match exactly.
    const char *names[] = {"getstandbycheck",
                           "GETSTANDBYCHECK",
                           "getStandbyCheck ",
                           "getStandby",
                           "setnewmsg",
                           "SetCalling",
                           ""};
    for (const char *name : names)
        if (!CHECK(!host.Call(name).has_value()))
            std::printf("  answered: \"%s\"\n", name);
    // Shows that the handler still answers, so the silence above was due to the names.
    CHECK(host.Call("getStandbyCheck").has_value());
}

CHECK_MAIN
