#include "core/widgets/back_scope.h"

#include <QAbstractButton>

namespace {
constexpr char scopeName[] = "marvik_back_scope";
constexpr char arrowMark[] = "marvikBackArrow";
constexpr char warningMark[] = "marvikBackWarning";
constexpr char layerMark[] = "marvikBackLayer";
} // namespace

void BackScope::set(QWidget *widget, BackHandler handler) {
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

void BackScope::markArrow(QAbstractButton *arrow) {
    if (arrow)
        arrow->setProperty(arrowMark, true);
}

QAbstractButton *BackScope::arrowOf(const QWidget *page) {
    if (!page)
        return nullptr;
    const auto buttons = page->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons)
        if (button->property(arrowMark).toBool() && button->isVisibleTo(page) && button->isEnabled())
            return button;
    return nullptr;
}

void BackScope::markWarning(QWidget *content) {
    if (content)
        content->setProperty(warningMark, true);
}

bool BackScope::isWarning(const QWidget *content) {
    return content && content->property(warningMark).toBool();
}

void BackScope::markLayer(QWidget *layer) {
    if (layer)
        layer->setProperty(layerMark, true);
}

bool BackScope::isLayer(const QWidget *widget) {
    return widget && widget->property(layerMark).toBool();
}
