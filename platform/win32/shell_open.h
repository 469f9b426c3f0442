#pragma once

#include <string>

namespace marvik::platform {

// ShellExecuteW with the "open" verb, no owner window, a normal window; true
// when the shell reports success (a result above 32).
bool shellOpen(const std::wstring &path);

} // namespace marvik::platform
