#include "ui/custom/back_layers.h"

#include "core/navigator.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {
constexpr char backWarning[] = "marvikBackWarning";
}

void markBackWarning(QWidget *content) {
    if (content)
        content->setProperty(backWarning, true);
}

bool backToLayerAbove(QWidget *page) {
    // An open menu lies over the whole window, navigator and dialogs included; it closes on Escape.
    if (QWidget *window = page ? page->window() : nullptr) {
        const auto menus =
            window->findChildren<QWidget *>(QStringLiteral("popupMenuOverlay"), Qt::FindDirectChildrenOnly);
        for (auto it = menus.crbegin(); it != menus.crend(); ++it)
            if ((*it)->isVisible()) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(*it, &escape);
                return true;
            }
    }
    for (QWidget *w = page; w; w = w->parentWidget()) {
        auto *navigator = qobject_cast<Navigator *>(w);
        if (!navigator)
            continue;
        QWidget *dialog = navigator->topDialog();
        if (!dialog || !dialog->parentWidget() || dialog->property(backWarning).toBool())
            return false;
        // The dialog's barrier decides, as for an Escape pressed on it.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog->parentWidget(), &escape);
        return true;
    }
    return false;
}
