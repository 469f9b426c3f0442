#pragma once

// The composition root: the one place that fills the hook tables and setters through which a lower
// layer reaches a higher one (the REST client, the controllers and the kit reaching screens and other
// areas). Every table starts empty; the program installs them before its first screen, and the
// suites at their start, overriding single hooks for a scope. Installing again puts the same
// answers back.
class Wiring {
public:
    static void install();
    // The controllers the program starts with, before its first screen is built: the window and
    // tray controller and the common search controller at once; the dial controller, the calling
    // engine and SystemController on first use.
    static void putStartControllers();

private:
    // The window's title bar, its home rebuild and close, the REST client's dialogs and hand-over.
    static void installShell();
    // The sign-in screens' services.
    static void installSignIn();
    // The home screen, the dial pad and the calling engine's screens and neighbours.
    static void installHomeAndCalls();
    // The address book's and the message screens' popups, openers and list refreshes.
    static void installAddressAndMessages();
};
