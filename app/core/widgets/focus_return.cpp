#include "core/widgets/focus_return.h"

namespace {

bool inside(const QWidget *widget, const QWidget *area) {
    return widget && area && (widget == area || area->isAncestorOf(widget));
}

} // namespace

FocusReturn::FocusReturn(const QWidget *area) {
    // The window's focus widget, not the application's: the window need not be the active one.
    QWidget *focus = area ? area->window()->focusWidget() : nullptr;
    if (inside(focus, area))
        m_widget = focus;
}

bool FocusReturn::liesIn(const QWidget *area) const {
    return inside(m_widget, area);
}

bool FocusReturn::restore(const QWidget *area) const {
    if (!inside(m_widget, area) || !m_widget->isVisible() || !m_widget->isEnabled())
        return false;
    m_widget->setFocus(Qt::PopupFocusReason);
    return true;
}
