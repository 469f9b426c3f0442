// The host executable's resources read back as Windows reads them: the version block, the
// manifest and icon 101.
#include "check.h"
#include "win32_test_support.h"

#include <cstring>
#include <string>

namespace {

const std::wstring hostPath = w32test::BesideMe(L"marvik_test_host.exe");

// Returns the raw bytes, zeros included, or an empty text when the resource is missing. It is a
// copy, so it stays valid after the module is freed; the pointer from LockResource would not.
std::string ResourceText(HMODULE module, LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    if (!loaded)
        return {};
    return std::string(static_cast<const char *>(LockResource(loaded)), SizeofResource(module, found));
}

#pragma pack(push, 2)
// The packing makes an entry 14 bytes, as it is stored. With default alignment it would be 16, and
// the first entry would be read from offset 8 instead of 6.
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
// One entry is declared, so sizeof is 6 + 14 = 20 bytes and the size check before the cast covers
// entries[0] only.
struct IconGroup {
    WORD reserved, type, count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

} // namespace

CASE("version block") {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(hostPath.c_str(), &ignored);
    REQUIRE(size > 0);
    std::vector<char> block(size);
    REQUIRE(GetFileVersionInfoW(hostPath.c_str(), 0, size, block.data()));

    // VerQueryValueW returns pointers into block. They are not freed, and they hold only while
    // block lives and keeps its size.
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    REQUIRE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    CHECK_EQ(fixed->dwFileVersionMS, DWORD(MAKELONG(2, 1)));
    CHECK_EQ(fixed->dwFileVersionLS, DWORD(MAKELONG(6, 1)));
    CHECK_EQ(fixed->dwProductVersionMS, DWORD(MAKELONG(2, 1)));
    CHECK_EQ(fixed->dwProductVersionLS, DWORD(MAKELONG(6, 1)));

    WORD *translation = nullptr;
    REQUIRE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                           reinterpret_cast<void **>(&translation), &length));
    // The length is in bytes: 4 are one pair of words, language and code page.
    REQUIRE(length >= 4);
    // The two words together, as hexadecimal digits, name the string table 040904E4 queried below.
    // If they change, that path must change with them.
    CHECK_EQ(translation[0], WORD(0x0409));
    CHECK_EQ(translation[1], WORD(0x04E4));

    const std::pair<const wchar_t *, std::wstring> strings[] = {
        {L"CompanyName", L"Tarnwell"},   {L"FileDescription", L"Marvik"},      {L"FileVersion", L"1.2.1+6"},
        {L"InternalName", L"Marvik"},    {L"OriginalFilename", L"marvik.exe"}, {L"ProductName", L"Marvik"},
        {L"ProductVersion", L"1.2.1+6"},
    };
    for (const auto &[name, expected] : strings) {
        wchar_t *value = nullptr;
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
        const bool found =
            VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void **>(&value), &length);
        // A missing string is compared as "(none)", so the failure shows which case it is and no
        // null pointer is read.
        CHECK_EQ(found && value ? std::wstring(value) : std::wstring(L"(none)"), expected);
    }
}

CASE("manifest and icon 101") {
    // Mapped as data only: no code of the host runs, and its imports are not loaded.
    HMODULE module =
        LoadLibraryExW(hostPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    REQUIRE(module != nullptr);
    const std::string manifest = ResourceText(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    for (const char *part :
         {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2<",
          "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
          "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"})
        if (!CHECK(manifest.find(part) != std::string::npos))
            std::printf("  missing: %s\n", part);

    const std::string group =
        ResourceText(module, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    // Must come before the cast, since a missing or short resource would otherwise be read past
    // its end.
    REQUIRE(group.size() >= sizeof(IconGroup));
    const auto *icons = reinterpret_cast<const IconGroup *>(group.data());
    CHECK_EQ(icons->count, WORD(1));
    CHECK_EQ(icons->entries[0].width, BYTE(0)); // 0 stands for 256
    CHECK_EQ(icons->entries[0].height, BYTE(0));
    CHECK_EQ(icons->entries[0].bitCount, WORD(32));
    // The group only describes the icon. The picture is a resource of its own, found by the id in
    // the entry, and its size must agree with the entry.
    const std::string image =
        ResourceText(module, MAKEINTRESOURCEW(icons->entries[0].id), MAKEINTRESOURCEW(3));
    CHECK_EQ(image.size(), size_t(icons->entries[0].bytes));
    // The eight bytes are the PNG signature. A shorter image compares as unequal and is not read
    // past its end.
    CHECK(image.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0);
    // icons points into the copy in group, not into the module.
    FreeLibrary(module);
}

CHECK_MAIN
