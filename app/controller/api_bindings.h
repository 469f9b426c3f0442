#pragma once

// The screens' side of the REST client's seams: its busy indicator and popups on the application's
// dialogs (ApiReplyUi), and the session end, the intro screen and the points page it hands over to
// (ApiHandover). Installed at start-up, before any test double is.
class ApiBindings {
public:
    static void install();
};
