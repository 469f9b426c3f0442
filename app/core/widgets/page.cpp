/*
 * Removes a page's own controllers once, newest first, whether the navigator or the destructor
 * asks first.
 */
#include "core/widgets/page.h"

Page::Page(QWidget *parent) : QWidget(parent) {}

Page::~Page() {
    closeOwned();
}

void Page::closeOwned() {
    // Emptied before the removals, so a repeated call finds nothing left to remove.
    const auto owned = std::move(m_owned);
    m_owned.clear();
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        Get::removeInstance(it->first, it->second);
}
