#pragma once

// Windows data protection for the signed-in user, Qt-free (the cross-built tests run it under
// wine); DpapiSecretBox is its Qt adapter.

#include <optional>
#include <string>
#include <string_view>

namespace marvik::platform {

std::optional<std::string> dpapiProtect(std::string_view plain);
// Nothing when the blob is not ours or was changed.
std::optional<std::string> dpapiUnprotect(std::string_view sealed);

} // namespace marvik::platform
