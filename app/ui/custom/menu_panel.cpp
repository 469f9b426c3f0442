/*
 * Builds the menu's content as a column of tap areas with a line between neighbours. The panel is
 * returned without a parent, ready for PopupMenuController::attach, and its sizes are scaled once,
 * when it is built. An entry reaches back to the controller to close the menu it stands in.
 */
#include "ui/custom/menu_panel.h"

#include "core/widgets/design_units.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/custom/row_parts.h"

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

QWidget *menuPanel(const std::vector<MenuPanelEntry> &entries, const QPointer<PopupMenuController> &menu,
                   const MenuPanelStyle &panelStyle) {
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("menuPanel"));
    panel->setFixedWidth(DesignUnits::w(panelStyle.width));
    if (panelStyle.shadow) {
        auto *shadow = new QGraphicsDropShadowEffect(panel);
        shadow->setBlurRadius(DesignUnits::w(12));
        shadow->setOffset(0, DesignUnits::h(2));
        shadow->setColor(QColor(0, 0, 0, 60));
        panel->setGraphicsEffect(shadow);
    }
    // A plain child widget paints no background by itself; this makes it fill with the palette's
    // Window colour, set to white below.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, DesignUnits::h(4), 0, DesignUnits::h(4));
    column->setSpacing(0);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Lines go before every entry but the first: three entries get two lines, and a single
        // entry none.
        if (i > 0)
            column->addWidget(dividerLine());
        CustomTextStyle style;
        style.fontSize = panelStyle.fontSize;
        auto *face = new QWidget;
        auto *padding = new QVBoxLayout(face);
        padding->setContentsMargins(DesignUnits::w(16), DesignUnits::h(12), DesignUnits::w(16),
                                    DesignUnits::h(12));
        auto *label = new CustomText(entries[i].label, style);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        padding->addWidget(label);
        // Everything is captured by copy, so the entries vector may go once the panel is built.
        // The copied QPointer turns null if the controller is destroyed first, and then the action
        // runs without hiding anything. Hiding comes first, so an action that opens something else
        // does not find this menu still up.
        auto *entry = new CInkWell(face, [menu, tap = entries[i].onTap] {
            if (menu)
                menu->hideMenu();
            if (tap)
                tap();
        });
        entry->setObjectName(entries[i].objectName);
        column->addWidget(entry);
    }
    return panel;
}
