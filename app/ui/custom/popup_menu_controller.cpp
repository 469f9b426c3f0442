/*
 * Shows a borrowed menu inside an overlay that covers the anchor's window. attach() names the
 * anchor and the menu, showMenu() creates the overlay, which adopts and places the menu, and
 * hideMenu() moves the menu back to the window and discards the overlay. The overlay pointer
 * doubles as the open or closed state, so repeated calls to show or hide do nothing.
 */
#include "ui/custom/popup_menu_controller.h"

#include "core/widgets/back_scope.h"
#include "core/widgets/design_units.h"
#include "core/widgets/focus_return.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor arrowColor(0xFF4C4C4C);
// fromRgba is needed for the transparency: the QColor constructor taking a plain number, as used
// above, ignores the alpha part.
const QColor dimColor = QColor::fromRgba(0x70000000);

// Holds the keyboard focus while the menu shows; as a layer over the window it takes Back (Escape)
// before anything beneath it. The focus goes back where it was when the menu closes.
class MenuOverlay : public QWidget {
public:
    MenuOverlay(QWidget *window, QWidget *anchor, QWidget *menu, PopupMenuController *controller)
        : QWidget(window), m_anchor(anchor), m_menu(menu), m_controller(controller), m_focusReturn(window) {
        setObjectName(QStringLiteral("popupMenuOverlay"));
        setFocusPolicy(Qt::StrongFocus);
        setGeometry(window->rect());
        BackScope::markLayer(this);
        BackScope::set(this, [controller](const BackAnswer &) { controller->hideMenu(); });
        // Changing the parent hides a widget, so it has to be shown again. Placing comes last,
        // when the menu is in the overlay whose coordinates it uses.
        menu->setParent(this);
        menu->show();
        place();
    }

    void place() {
        // The overlay starts at the window's top left corner, so a position in the window is also
        // one in the overlay.
        const QRect anchorRect(m_anchor->mapTo(parentWidget(), QPoint(0, 0)), m_anchor->size());
        // A fixed width is a minimum the hint does not report; placed by the hint alone, the menu
        // would grow past the window's right edge.
        const QSize wanted = m_menu->sizeHint().expandedTo(m_menu->minimumSize());
        if (m_controller->look() == PopupMenuController::Look::DropDown) {
            const QSize menuSize = wanted.boundedTo(this->size());
            // Aligns the right edges; the +1 is there because QRect::right() is the last pixel
            // inside. An anchor ending at 360 puts a 140-wide menu at 220; one ending at 100 would
            // give -40 and is held at 0.
            const int x = std::clamp(anchorRect.right() + 1 - menuSize.width(), 0,
                                     std::max(0, width() - menuSize.width()));
            m_menu->setGeometry(QRect(QPoint(x, anchorRect.bottom() + 1), menuSize));
            return;
        }
        const int margin = DesignUnits::w(20);
        const int arrow = DesignUnits::w(8);
        const QSize size = wanted.boundedTo(QSize(width() - 2 * margin, height()));
        // The menu's right edge goes two arrow widths past the anchor's centre: with centre 300,
        // arrow 8 and width 140, x is 176. The inner max keeps the upper bound from falling below
        // the lower one, which std::clamp requires.
        int x = anchorRect.center().x() + arrow * 2 - size.width();
        x = std::clamp(x, margin, std::max(margin, width() - margin - size.width()));
        // Below the anchor under its arrow, moved up by the vertical offset of -10 units.
        const int y = anchorRect.bottom() + 1 + arrow + DesignUnits::h(-10);
        m_menu->setGeometry(QRect(QPoint(x, y), size));
        m_arrowTip = QPoint(anchorRect.center().x(), y - arrow);
    }

    const FocusReturn &focusReturn() const { return m_focusReturn; }

protected:
    void paintEvent(QPaintEvent *) override {
        // A drop-down leaves the overlay unpainted and thus see-through, though it still catches
        // the clicks.
        if (m_controller->look() != PopupMenuController::Look::Pointed)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), dimColor);
        const int arrow = DesignUnits::w(8);
        QPainterPath path;
        path.moveTo(m_arrowTip);
        path.lineTo(m_arrowTip + QPoint(-arrow, arrow));
        path.lineTo(m_arrowTip + QPoint(arrow, arrow));
        path.closeSubpath();
        painter.fillPath(path, arrowColor);
    }
    void mousePressEvent(QMouseEvent *event) override {
        // Accepted in either case, so a press never reaches the page below. Presses that the
        // menu's own widgets leave unhandled arrive here too, hence the check of its area.
        event->accept();
        if (!m_menu->geometry().contains(event->position().toPoint()))
            m_controller->hideMenu();
    }

private:
    QWidget *m_anchor;
    QWidget *m_menu;
    PopupMenuController *m_controller;
    FocusReturn m_focusReturn;
    QPoint m_arrowTip;
};

} // namespace

void PopupMenuController::attach(QWidget *anchor, QWidget *menu) {
    m_anchor = anchor;
    m_menu = menu;
    if (menu && !m_overlay)
        menu->hide();
}

void PopupMenuController::showMenu() {
    // The anchor and menu pointers turn null when their widgets are destroyed, so a late call is
    // harmless and emits nothing.
    if (m_overlay || !m_anchor || !m_menu)
        return;
    QWidget *window = m_anchor->window();
    auto *overlay = new MenuOverlay(window, m_anchor, m_menu, this);
    m_overlay = overlay;
    overlay->show();
    overlay->raise();
    overlay->setFocus(Qt::PopupFocusReason);
    Q_EMIT menuShown();
}

void PopupMenuController::hideMenu() {
    if (!m_overlay)
        return;
    if (m_menu && m_anchor) {
        m_menu->hide();
        // Takes the menu out of the overlay, whose deletion would destroy it as a child. If the
        // anchor is gone there is no window to return it to, and it goes with the overlay.
        m_menu->setParent(m_anchor->window());
        m_menu->hide();
    }
    auto *overlay = static_cast<MenuOverlay *>(m_overlay.data());
    overlay->hide();
    // Deferred because the call may come from the overlay's own mouse handler, and because its
    // focus record is still read below.
    overlay->deleteLater();
    // Cleared before the signal, so a slot of menuHidden sees isShowing() as false and may open
    // the menu again.
    m_overlay = nullptr;
    if (QWidget *window = m_anchor ? m_anchor->window() : nullptr)
        overlay->focusReturn().restore(window);
    Q_EMIT menuHidden();
}
