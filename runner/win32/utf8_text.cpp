/*
 * Turns UTF-16 text and command lines into UTF-8 strings, measuring each text before converting
 * it.
 */
#include "runner/win32/utf8_text.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>

namespace marvik::win32 {

std::string WideToUtf8(const wchar_t *text) {
    if (!text)
        return {};
    // With -1 the count includes the terminator, so "abc" needs 4 and length is 3. Invalid text
    // gives 0, hence length -1 and an empty result.
    const int needed =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    const int length = needed - 1;
    if (length <= 0)
        return {};
    std::string out(static_cast<std::size_t>(length), '\0');
    // An explicit unit count leaves the terminator out, so the output fills exactly length bytes.
    const int units = static_cast<int>(wcslen(text));
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, out.data(), length, nullptr,
                            nullptr) == 0)
        return {};
    return out;
}

std::vector<std::string> Utf8Arguments(const wchar_t *commandLine) {
    int count = 0;
    wchar_t **split = CommandLineToArgvW(commandLine, &count);
    if (!split)
        return {};
    std::vector<std::string> arguments;
    // Index 0 is the program name. An argument that cannot be converted stays as an empty string,
    // so later ones keep their positions.
    for (int i = 1; i < count; ++i)
        arguments.push_back(WideToUtf8(split[i]));
    LocalFree(split);
    return arguments;
}

std::vector<std::string> Utf8CommandLineArguments() {
    return Utf8Arguments(GetCommandLineW());
}

} // namespace marvik::win32
