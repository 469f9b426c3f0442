/*
 * Stores a widget's Back handler in a named child object, which Qt deletes along with the widget.
 */
#include "core/back_scope.h"

namespace {
constexpr char scopeName[] = "marvik_back_scope";
}

void BackScope::set(QWidget *widget, BackHandler handler) {
    // Deleted at once, so handlerOf can't find the old scope; an empty handler just removes it.
    if (auto *old = widget->findChild<BackScope *>(QLatin1String(scopeName), Qt::FindDirectChildrenOnly))
        delete old;
    if (!handler)
        return;
    auto *scope = new BackScope(widget, std::move(handler));
    scope->setObjectName(scopeName);
}

BackHandler BackScope::handlerOf(const QWidget *widget) {
    if (!widget)
        return {};
    const auto *scope = widget->findChild<BackScope *>(QLatin1String(scopeName), Qt::FindDirectChildrenOnly);
    return scope ? scope->m_handler : BackHandler{};
}
