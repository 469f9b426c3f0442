#pragma once

#include <QColor>

struct DialogOptions {
    // A click outside (or Escape) counts as a Back request; otherwise it only sounds the alert.
    bool barrierDismissible = true;
    int transitionMs = 300;
    QColor barrierColor = QColor(0, 0, 0, 0x8A);
    // Content taller than the window is cut to the window's inset area (and scrolls inside)
    // instead of overflowing downwards.
    bool fitHeight = false;
    // Design units between the window's left and right edges and the dialog.
    double sideInset = 40;
};
