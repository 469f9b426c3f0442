#pragma once

#include <functional>

class QWidget;

// The screens that controllers open. The wiring installs them at start-up, so that no controller
// includes a screen; an unset hook opens nothing.
struct ScreenHooks {
    // The intro alone on the stack: the end of a session.
    std::function<void()> showIntro;
    // The home screen alone on the stack, on the message tab.
    std::function<void()> showMessageHome;
    // The incoming-call screen over the stack; returns it, or nullptr when none opened.
    std::function<QWidget *()> openIncomingCall;
    // The calling screen over the stack; returns it, or nullptr when none opened.
    std::function<QWidget *()> openCallingPage;

    static ScreenHooks &instance();
};
