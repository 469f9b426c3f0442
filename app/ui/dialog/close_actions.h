#pragma once

#include "core/widgets/back_scope.h"

class QWidget;

// Shared close actions of dialogs and screens, on the window's navigator.

// Goes back once at once: closes the dialog or page on top.
void closeDialog();
// The same, on the next turn of the event loop.
void closePage();
// Goes back at once when page is the top page; a page that is gone or covered closes nothing.
void closePageIfTop(const QWidget *page);
// A Back handler that answers the page or dialog must not close.
void refuseBack(const BackAnswer &answer);
