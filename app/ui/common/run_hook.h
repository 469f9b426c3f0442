#pragma once

#include <utility>

// Calls a hook of a hook table when it is set: a hook that is not set is skipped.
template <class Hook, class... Args> void runHook(const Hook &hook, Args &&...args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}
