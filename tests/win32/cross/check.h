/*
 * Collects test functions before main starts and runs them one after another. CASE defines a
 * function together with a static Register object whose constructor adds it to the list in
 * cases(); run() then walks that list. The check macros end in report(), which raises the shared
 * failure count and prints under the name of the current case, while SKIP leaves the case by an
 * exception that run() catches. The count is a plain int, so checks belong on the thread that runs
 * the case.
 */
#pragma once

// A small case harness for the cross-built suites (they run under wine, without Qt):
//   CASE("name") { CHECK(cond); CHECK_EQ(actual, expected); SKIP("why"); }
// The program runs every case, or only the one named by its first argument; a case whose name
// has a role ("child:..." for a suite that starts itself, "alone:..." for a case that is a test of
// its own) runs only when named. Exit code 0 when
// all passed, 1 on a failure, 77 when every case that ran was skipped.

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace check {

struct Case {
    // Only the pointer is kept, so the name must live as long as the program, as a string literal
    // does.
    const char *name;
    void (*run)();
};

// A local static is built on first use, so the list exists however early a Register constructor
// runs during static initialisation.
inline std::vector<Case> &cases() {
    static std::vector<Case> all;
    return all;
}

struct Register {
    Register(const char *name, void (*run)()) { cases().push_back({name, run}); }
};

struct Skipped {
    std::string why;
};

inline int failures = 0;
inline const char *current = "";

inline std::string describe(const std::string &s) {
    return '"' + s + '"';
}
inline std::string describe(const char *s) {
    return s ? describe(std::string(s)) : std::string("null");
}
inline std::string describe(const std::wstring &s) {
    // The first call only measures. The length is passed explicitly, so no terminator is counted,
    // and an empty string gives 0 and skips the second call.
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), int(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, s.c_str(), int(s.size()), out.data(), n, nullptr, nullptr);
    return "L\"" + out + '"';
}
inline std::string describe(const std::vector<std::string> &list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i)
        out += (i ? ", " : "") + describe(list[i]);
    return out + "]";
}
inline std::string describe(bool b) {
    return b ? "true" : "false";
}
template <typename T> std::string describe(const T &value) {
    return std::to_string(value);
}
// The overloads for standard types have to stand above this template, or the inner call would not
// find them.
template <typename T> std::string describe(const std::optional<T> &value) {
    return value ? describe(*value) : std::string("nothing");
}

inline bool report(bool ok, const std::string &what, const char *file, int line) {
    if (!ok) {
        ++failures;
        std::printf("FAIL %s: %s (%s:%d)\n", current, what.c_str(), file, line);
        // Flushed at once so that the message survives if the case crashes afterwards.
        std::fflush(stdout);
    }
    return ok;
}

template <typename A, typename B>
bool equal(const A &actual, const B &expected, const char *a, const char *e, const char *file, int line) {
    // Both values are turned into text only when they differ.
    const bool ok = actual == expected;
    return report(
        ok, ok ? "" : std::string(a) + " == " + e + ": " + describe(actual) + " vs " + describe(expected),
        file, line);
}

inline int run(int argc, char **argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    int ran = 0, skipped = 0;
    for (const Case &c : cases()) {
        const std::string name = c.name;
        // Without an argument any colon in a name excludes the case, not just the two known roles;
        // with one, the whole name has to match.
        if (only.empty() ? name.find(':') != std::string::npos : name != only)
            continue;
        current = c.name;
        ++ran;
        // The count runs across all cases, so a case has failed if it went up during its own run.
        const int before = failures;
        try {
            c.run();
            std::printf("%s %s\n", failures == before ? "PASS" : "FAIL", c.name);
        } catch (const Skipped &s) {
            ++skipped;
            std::printf("SKIP %s: %s\n", c.name, s.why.c_str());
        }
        std::fflush(stdout);
    }
    // Needed before the last line: with nothing run, 0 skipped == 0 ran would report a skip with
    // 77.
    if (ran == 0) {
        std::printf("no case named %s\n", only.c_str());
        return 1;
    }
    // Comes before the skip test, so a case that fails a check and then skips still ends in 1.
    if (failures)
        return 1;
    return skipped == ran ? 77 : 0;
}

} // namespace check

#define CHECK_CAT2(a, b) a##b
// The extra step expands __LINE__ before pasting, which gives names such as case_40.
#define CHECK_CAT(a, b) CHECK_CAT2(a, b)
#define CASE(name)                                                                                           \
    static void CHECK_CAT(case_, __LINE__)();                                                                \
    static const ::check::Register CHECK_CAT(registered_, __LINE__)(name, CHECK_CAT(case_, __LINE__));       \
    static void CHECK_CAT(case_, __LINE__)()
#define CHECK(condition) ::check::report(bool(condition), #condition, __FILE__, __LINE__)
#define CHECK_EQ(actual, expected)                                                                           \
    ::check::equal((actual), (expected), #actual, #expected, __FILE__, __LINE__)
// Stops the case when the condition fails.
#define REQUIRE(condition)                                                                                   \
    do {                                                                                                     \
        if (!CHECK(condition))                                                                               \
            return;                                                                                          \
    } while (0)
// Throwing ends the case even from a helper, whereas the return in REQUIRE leaves only the
// function it stands in.
#define SKIP(why)                                                                                            \
    throw ::check::Skipped {                                                                                 \
        why                                                                                                  \
    }
#define CHECK_MAIN                                                                                           \
    int main(int argc, char **argv) {                                                                        \
        return ::check::run(argc, argv);                                                                     \
    }
