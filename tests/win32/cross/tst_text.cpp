// Text from Windows to the application module: UTF-16 to UTF-8, the command-line split, and the
// copy-data limit's cut at a character boundary.
#include "check.h"

#include "runner/utf8_cut.h"
#include "runner/win32/utf8_text.h"

using marvik::win32::Utf8Arguments;
using marvik::win32::WideToUtf8;

CASE("wide to UTF-8") {
    struct Row {
        const wchar_t *text;
        std::string utf8;
    };
    const std::wstring unpairedHigh = std::wstring(L"a") + wchar_t(0xD83D) + L"b";
    const std::wstring unpairedLow = std::wstring(L"a") + wchar_t(0xDC00);
    const Row rows[] = {
        {L"01012345678", "01012345678"},
        {L"\uD55C\uAE00", "\xED\x95\x9C\xEA\xB8\x80"}, // Hangul, 3 bytes each
        {L"\U0001F600", "\xF0\x9F\x98\x80"},           // a surrogate pair, 4 bytes
        {L"", ""},
        {nullptr, ""},
        {unpairedHigh.c_str(), ""},
        {unpairedLow.c_str(), ""},
    };
    for (const Row &row : rows)
        CHECK_EQ(WideToUtf8(row.text), row.utf8);
}

CASE("command line split") {
    using List = std::vector<std::string>;
    CHECK_EQ(Utf8Arguments(L"marvik.exe"), List{});
    CHECK_EQ(Utf8Arguments(L"\"C:\\Program Files\\marvik.exe\""), List{});
    CHECK_EQ(Utf8Arguments(L"marvik.exe one \"two words\""), (List{"one", "two words"}));
    CHECK_EQ(Utf8Arguments(L"marvik.exe \" \""), List{" "});
    CHECK_EQ(Utf8Arguments(L"marvik.exe \"\""), List{""});
    CHECK_EQ(Utf8Arguments(L"marvik.exe \uD55C\uAE00"), List{"\xED\x95\x9C\xEA\xB8\x80"});
    // An argument that is not valid UTF-16 keeps its place as an empty text.
    const std::wstring bad = std::wstring(L"marvik.exe a ") + wchar_t(0xD800) + L" b";
    CHECK_EQ(Utf8Arguments(bad.c_str()), (List{"a", "", "b"}));
}

CASE("copy-data cut at a character boundary") {
    using marvik::runner::utf8CutLength;
    struct Row {
        std::string text;
        size_t limit;
        size_t kept;
    };
    const std::string hangul = "\xED\x95\x9C";    // 3 bytes
    const std::string emoji = "\xF0\x9F\x98\x80"; // 4 bytes
    const Row rows[] = {
        {std::string(259, '1'), 259, 259},
        {std::string(300, '1'), 259, 259},
        {std::string(258, 'a') + hangul, 259, 258}, // the letter would be split: dropped whole
        {std::string(256, 'a') + hangul, 259, 259}, // fits exactly
        {std::string(257, 'a') + emoji, 259, 257},
        {std::string(255, 'a') + emoji, 259, 259},
        {hangul + hangul, 4, 3},
        {"", 259, 0},
    };
    for (const Row &row : rows)
        CHECK_EQ(utf8CutLength(row.text.data(), row.text.size(), row.limit), row.kept);
}

CHECK_MAIN
