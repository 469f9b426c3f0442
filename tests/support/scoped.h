#pragma once

#include <type_traits>
#include <utility>

// Replaces a process-wide service for the life of a scope and puts back the one before. An
// interface installed through Service::setInstance(pointer) is replaced by the one given (not
// owned); a table of hooks that Service::instance() returns by reference is replaced by value.
//
//   Scoped<UrlLauncher> launcher(&recording);
//   Scoped<HomeServices> home(hooks);
template <class Service> class Scoped {
    static constexpr bool byPointer = requires(Service * s) { Service::setInstance(s); };
    using Held = std::conditional_t<byPointer, Service *, Service>;

public:
    explicit Scoped(Held replacement) : m_previous(install(std::move(replacement))) {}
    ~Scoped() { install(std::move(m_previous)); }
    Scoped(const Scoped &) = delete;
    Scoped &operator=(const Scoped &) = delete;

private:
    // Puts replacement in and returns the one it replaced.
    static Held install(Held replacement) {
        if constexpr (byPointer)
            return Service::setInstance(replacement);
        else
            return std::exchange(Service::instance(), std::move(replacement));
    }

    Held m_previous;
};
