#pragma once

// Text from the Windows side (UTF-16) as the UTF-8 the application module takes.

#include <string>
#include <vector>

namespace marvik::win32 {

// One text; a null or invalid text (an unpaired surrogate) gives an empty text.
std::string WideToUtf8(const wchar_t *text);

// The arguments of a command line without the program name; empty when it cannot be split.
std::vector<std::string> Utf8Arguments(const wchar_t *commandLine);

// The same for this process's command line.
std::vector<std::string> Utf8CommandLineArguments();

} // namespace marvik::win32
