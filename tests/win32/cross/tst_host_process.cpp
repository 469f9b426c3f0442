// The test host program from outside, as other programs meet it: its start-up and exit codes,
// WM_COPYDATA and WM_BRING_TO_FRONT from this process, and the newest-instance rule among copies,
// also for two started 50 ms apart.
#include "check.h"
#include "win32_test_support.h"

#include "runner/win32/host_window.h"

#include <cstring>

using w32test::Child;

namespace {

// The folder is made on the first call and shared by every case after it. Its name holds this
// process's id, so two runs at the same time do not touch each other's files.
const std::wstring &Folder() {
    static const std::wstring folder = w32test::FreshFolder(L"host-process");
    return folder;
}

// A copy of the test host under another name, in a folder of its own.
std::wstring CopyHost(const std::wstring &subfolder, const std::wstring &name) {
    const std::wstring folder = Folder() + L"\\" + subfolder;
    // Failing because the folder is already there does no harm. The results here and of the copy
    // are not looked at: a host that was not copied shows up as a null from Start.
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = folder + L"\\" + name;
    CopyFileW(w32test::BesideMe(L"marvik_test_host.exe").c_str(), path.c_str(), FALSE);
    return path;
}

// Call this before Start: a child takes its environment when it is created, so a host that already
// runs keeps the path it was given. Deleting the old file lets the next records be counted from
// nothing.
std::wstring FreshRecord(const std::wstring &name) {
    const std::wstring path = Folder() + L"\\" + name + L".record";
    DeleteFileW(path.c_str());
    SetEnvironmentVariableW(L"MARVIK_TEST_HOST_RECORD", path.c_str());
    return path;
}

// Keeps the order of the file. A missing file gives an empty list, and ReadRecords leaves out a
// last record that is only partly written.
std::vector<std::string> Named(const std::wstring &record, const std::string &name) {
    std::vector<std::string> values;
    for (const auto &[key, value] : w32test::ReadRecords(record))
        if (key == name)
            values.push_back(value);
    return values;
}

// Asks the host to close, as its title bar would; the destruction ends the message loop.
DWORD CloseHost(HWND window, const Child &host) {
    // Posted, not sent, so this process does not hang on the host's handling of it. If the host
    // stays alive, Wait gives STILL_ACTIVE after its time limit, and a check for 0 fails.
    PostMessageW(window, WM_CLOSE, 0, 0);
    return host.Wait();
}

} // namespace

CASE("arguments reach the engine, and the end of the window is exit code 0") {
    using List = std::vector<std::string>;
    struct Row {
        const wchar_t *commandTail;
        List arguments;
    };
    // The empty tail must give no argument at all, while a quoted empty one must arrive as an
    // empty text beside the two Hangul letters, which are 6 bytes in UTF-8.
    const Row rows[] = {
        {L"one \"two words\"", {"one", "two words"}},
        {L"", {}},
        {L"\"\" \uD55C\uAE00", {"", "\xED\x95\x9C\xEA\xB8\x80"}},
    };
    const std::wstring program = CopyHost(L"arguments", L"arguments-host.exe");
    for (const Row &row : rows) {
        // A new record for each row keeps the arguments of the host before out of the lists
        // compared below.
        const std::wstring record = FreshRecord(L"arguments");
        auto host = w32test::Start(program, row.commandTail);
        REQUIRE(host != nullptr);
        // The window is reported only once it has a child. The start-up is done by then, so the
        // record can be read below without polling.
        HWND window = w32test::WaitHostWindow(host->Id());
        REQUIRE(window != nullptr);
        CHECK(!IsWindowVisible(window));
        // Comparing with a list of one also shows that the count was recorded exactly once.
        CHECK_EQ(Named(record, "arguments"), List{std::to_string(row.arguments.size())});
        CHECK_EQ(Named(record, "argument"), row.arguments);
        CHECK_EQ(CloseHost(window, *host), DWORD(0));
    }
}

CASE("exit code 1 when the window cannot be made") {
    const std::wstring program = CopyHost(L"noview", L"noview-host.exe");
    // Set only around Start. The child has its own copy of the environment by the time this is
    // cleared, and hosts started later do not get this mode.
    SetEnvironmentVariableW(L"MARVIK_TEST_HOST_MODE", L"noview");
    auto host = w32test::Start(program);
    SetEnvironmentVariableW(L"MARVIK_TEST_HOST_MODE", nullptr);
    REQUIRE(host != nullptr);
    CHECK_EQ(host->Wait(), DWORD(1));
}

CASE("copy data reaches the application as SetCalling") {
    const std::wstring record = FreshRecord(L"copydata");
    auto host = w32test::Start(CopyHost(L"copydata", L"copydata-host.exe"));
    REQUIRE(host != nullptr);
    HWND window = w32test::WaitHostWindow(host->Id());
    REQUIRE(window != nullptr);

    struct Row {
        const char *what;
        std::string bytes; // what lpData points at
        DWORD size;        // cbData
        bool null;         // lpData null
        // No value means that the call must not happen at all; an empty text means that it happens
        // with an empty text.
        std::optional<std::string> passed;
    };
    const std::string hangul = "\xED\x95\x9C";
    const std::string digits = "010-1234-5678";
    // The limit is 259 bytes. 300 digits are cut to 259, but 258 letters and a 3-byte Hangul
    // letter make 261, and a cut at 259 would split the letter, so 258 remain.
    const Row rows[] = {
        {"plain", digits + '\0', DWORD(digits.size() + 1), false, digits},
        {"no zero byte", "12345", 5, false, "12345"},
        {"bytes after a zero",
         std::string("123\0"
                     "456",
                     7),
         7, false, "123"},
        {"259 bytes", std::string(259, '7') + '\0', 260, false, std::string(259, '7')},
        {"too long", std::string(300, '8') + '\0', 301, false, std::string(259, '8')},
        {"too long in Hangul", std::string(258, 'a') + hangul + '\0', 262, false, std::string(258, 'a')},
        {"size short of the zero", digits + '\0', 3, false, "010"},
        {"empty", std::string(1, '\0'), 1, false, ""},
        {"null", "", 0, true, std::nullopt},
        {"null with a size", "", 8, true, std::nullopt},
    };
    // Grows from row to row, because one host and one record serve all rows.
    std::vector<std::string> expected;
    for (const Row &row : rows) {
        std::vector<char> buffer(row.bytes.begin(), row.bytes.end());
        // The buffer covers the whole declared size and one more byte, filled up with zeros:
        // "12345" with size 5 gets 6 bytes.
        buffer.resize(std::max<size_t>(buffer.size(), row.size) + 1);
        COPYDATASTRUCT data{0x5A5A, row.size, row.null ? nullptr : buffer.data()};
        // WM_COPYDATA has to be sent, since the data is only valid during the call. The return
        // also means that the host has handled it, so the record can be read at once.
        SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        if (row.passed)
            expected.push_back(*row.passed);
        if (!CHECK_EQ(Named(record, "SetCalling"), expected))
            std::printf("  after: %s\n", row.what);
        // Takes over what was really recorded, so that one failing row does not make the rows
        // after it fail too.
        expected = Named(record, "SetCalling");
    }
    CHECK_EQ(CloseHost(window, *host), DWORD(0));
}

CASE("bring to front restores a minimised window and does not leave it topmost") {
    FreshRecord(L"front");
    auto host = w32test::Start(CopyHost(L"front", L"front-host.exe"));
    REQUIRE(host != nullptr);
    HWND window = w32test::WaitHostWindow(host->Id());
    REQUIRE(window != nullptr);

    // Another program's window is in front first.
    HWND other = CreateWindowExW(0, L"STATIC", L"other program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    ShowWindow(window, SW_MINIMIZE);
    // The host minimises its window in its own process. Without this wait the message below could
    // meet a window that is not minimised yet, and the restore would go untested.
    CHECK(w32test::WaitUntil([&] { return IsIconic(window) != FALSE; }, 20000));

    SendMessageW(window, marvik::win32::WM_BRING_TO_FRONT, 0, 0);
    CHECK(!IsIconic(window));
    CHECK(IsWindowVisible(window));
    CHECK((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0);
    // The change of foreground may come later than the return of the message, and the window in
    // front before belongs to this thread, so its messages must keep flowing meanwhile.
    CHECK(w32test::WaitUntil([&] { return GetForegroundWindow() == window; }, 20000));
    DestroyWindow(other);
    CHECK_EQ(CloseHost(window, *host), DWORD(0));
}

CASE("the newest copy of a name ends the older ones, other names live") {
    FreshRecord(L"instances");
    auto older = w32test::Start(CopyHost(L"a", L"SiHost.exe"));
    REQUIRE(older != nullptr);
    // The older copy must be through its own start-up before the newer one starts; the case below
    // covers starts that overlap.
    REQUIRE(w32test::WaitHostWindow(older->Id()) != nullptr);
    // Its name begins like the other one, so a comparison by prefix would wrongly end it.
    auto other = w32test::Start(CopyHost(L"c", L"SiHost-other.exe"));
    REQUIRE(other != nullptr);
    HWND otherWindow = w32test::WaitHostWindow(other->Id());
    REQUIRE(otherWindow != nullptr);

    // The same name in other letters and in another folder.
    auto newer = w32test::Start(CopyHost(L"b", L"sihost.EXE"));
    REQUIRE(newer != nullptr);
    HWND newerWindow = w32test::WaitHostWindow(newer->Id());
    REQUIRE(newerWindow != nullptr);
    // This code tells an end by the newer copy from a normal close, which gives 0, and from the 1
    // that Child's destructor uses.
    CHECK_EQ(older->Wait(), DWORD(0xFFFFFFFF));
    CHECK(newer->Running());
    CHECK(other->Running());
    CHECK_EQ(CloseHost(newerWindow, *newer), DWORD(0));
    CHECK_EQ(CloseHost(otherWindow, *other), DWORD(0));
}

CASE("two copies started 50 ms apart, ten times, and the newer one runs, the older one is gone") {
    FreshRecord(L"apart");
    const std::wstring program = CopyHost(L"apart", L"apart-host.exe");
    for (int round = 1; round <= 10; ++round) {
        // Both Child objects end with the round and terminate what still runs, so no copy is left
        // over to meet the next round.
        auto older = w32test::Start(program);
        REQUIRE(older != nullptr);
        Sleep(50); // the stimulus: two starts this far apart
        auto newer = w32test::Start(program);
        REQUIRE(newer != nullptr);
        // Ended by the newer copy, or gone by itself on finding it (0).
        const DWORD olderEnd = older->Wait();
        if (!CHECK(olderEnd == DWORD(0xFFFFFFFF) || olderEnd == DWORD(0)))
            std::printf("  round %d: the older copy %s\n", round,
                        olderEnd == STILL_ACTIVE ? "still runs" : "ended with another code");
        HWND window = w32test::WaitHostWindow(newer->Id());
        if (!CHECK(window != nullptr && newer->Running()))
            std::printf("  round %d: the newer copy is not running\n", round);
        // Without a window there is nothing to close; the destructor of newer then ends the
        // process.
        if (window)
            CHECK_EQ(CloseHost(window, *newer), DWORD(0));
    }
}

CHECK_MAIN
