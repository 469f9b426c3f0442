#pragma once

#include <QString>

class CircularBottomNewIconController;

// What any screen shows the teacher in passing: the toast and the new-message dot.
class ScreenNotices {
public:
    // The one-button message dialog (positive icon, 100 ms); its button, Back and a tap outside close it.
    static void showToast(const QString &message);
    // The process-wide new-message dot of the bottom navigation.
    static CircularBottomNewIconController &iconController();
};
