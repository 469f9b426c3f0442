#pragma once

class QWidget;

// A Back request on a first page (the home screen, the intro) goes first to what lies over it: the
// menu that shows, else the dialog on top, which answers as it does to Escape. True when one of
// them took the request, so the page neither quits nor warns under it.
bool backToLayerAbove(QWidget *page);
// Marks a dialog's content as the page's own "press Back once more" warning: no layer for Back,
// which while it shows is the page's second Back.
void markBackWarning(QWidget *content);
