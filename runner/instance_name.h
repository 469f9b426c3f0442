#pragma once

// The single-instance rule compares executable file names with ASCII letters folded, so that a
// name in any letter case counts; other characters compare as they are. Qt-free: both hosts use it.

#include <string_view>

namespace marvik::runner {

template <typename Char> constexpr Char foldAscii(Char c) {
    return (c >= Char('A') && c <= Char('Z')) ? Char(c - Char('A') + Char('a')) : c;
}

template <typename Char>
constexpr bool sameInstanceName(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    if (a.size() != b.size() || a.empty())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    return true;
}

} // namespace marvik::runner
