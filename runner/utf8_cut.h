#pragma once

// The copy-data text limit of the host (259 bytes and a zero byte), cut so that no UTF-8
// character is split. Qt-free: the Windows host and the portable host share it.

#include <cstddef>

namespace marvik::runner {

inline constexpr std::size_t copyDataTextLimit = 259;

// How many of the first `length` bytes to keep so that at most `limit` remain and the cut falls
// on a character boundary: a sequence the limit would split is dropped whole.
constexpr std::size_t utf8CutLength(const char *data, std::size_t length, std::size_t limit) {
    if (length <= limit)
        return length;
    std::size_t keep = limit;
    while (keep > 0 && (static_cast<unsigned char>(data[keep]) & 0xC0) == 0x80)
        --keep;
    return keep;
}

} // namespace marvik::runner
