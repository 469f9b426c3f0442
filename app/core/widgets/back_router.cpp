#include "core/widgets/back_router.h"

#include "core/widgets/back_scope.h"
#include "core/widgets/navigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

Navigator *navigatorOf(QWidget *window) {
    if (auto *own = qobject_cast<Navigator *>(window))
        return own;
    if (Navigator *root = Navigator::root(); root && root->window() == window)
        return root;
    return window->findChild<Navigator *>();
}

} // namespace

void BackRouter::ensureInstalled() {
    static QPointer<BackRouter> router;
    if (router || !qApp)
        return;
    router = new BackRouter(qApp);
    qApp->installEventFilter(router);
}

bool BackRouter::route(QWidget *window) {
    if (!window)
        return false;
    // The layer raised last lies on top.
    const QObjectList &children = window->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *layer = qobject_cast<QWidget *>(*it);
        if (!layer || !layer->isVisible() || !BackScope::isLayer(layer))
            continue;
        if (const BackHandler handler = BackScope::handlerOf(layer))
            handler([](bool) {});
        return true;
    }
    Navigator *navigator = navigatorOf(window);
    if (!navigator)
        return false;
    navigator->back();
    return true;
}

bool BackRouter::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape && key->key() != Qt::Key_Back)
        return false;
    // A platform popup (a combo box's list, a context menu) or a modal window closes itself.
    if (QApplication::activePopupWidget())
        return false;
    QWidget *window = static_cast<QWidget *>(watched)->window();
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window)
        return false;
    if (key->isAutoRepeat())
        // A held key goes back once, not through the whole stack.
        return navigatorOf(window) != nullptr;
    return route(window);
}
