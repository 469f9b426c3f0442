#pragma once

#include "core/back_scope.h"

// Shared close actions of dialogs and screens, on the window's navigator.

// Goes back once at once: closes the dialog or page on top.
void closeDialog();
// The same, on the next turn of the event loop.
void closePage();
// A Back handler that answers the page or dialog must not close.
void refuseBack(const BackAnswer &answer);
