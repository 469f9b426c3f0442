/*
 * Holds the one shared set of hooks, created on first use.
 */
#include "controller/screen_hooks.h"

ScreenHooks &ScreenHooks::instance() {
    static ScreenHooks hooks;
    return hooks;
}
