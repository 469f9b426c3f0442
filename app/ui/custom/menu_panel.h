#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class PopupMenuController;

// One entry of a header's drop-down menu.
struct MenuPanelEntry {
    QString label;
    QString objectName;
    std::function<void()> onTap;
};

// The look of a panel; the default is the headers' usual one.
struct MenuPanelStyle {
    double width = 140;   // units
    double fontSize = 14; // units
    bool shadow = false;  // a soft shadow around the box
};

// The drop-down panel of a header's more icon: a white box 140 units wide with the entries one
// under the other, separated by thin lines. Every entry hides the menu first, then runs its action.
QWidget *menuPanel(const std::vector<MenuPanelEntry> &entries, const QPointer<PopupMenuController> &menu,
                   const MenuPanelStyle &style = {});
