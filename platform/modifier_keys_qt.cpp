/*
 * Watches the application's events through a filter and keeps in m_held which sided modifiers are
 * down. Native codes set and clear single keys, while other key events and a loss of activation
 * correct releases that were missed.
 */
#include "platform/modifier_keys_qt.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace marvik::platform {

QtModifierKeys::QtModifierKeys(QObject *parent) : ModifierKeys(parent) {
    // The application object must exist before this one is made.
    QCoreApplication::instance()->installEventFilter(this);
}

QtModifierKeys::~QtModifierKeys() {
    // At shutdown the application may already be gone, and instance() is then null.
    if (auto *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool QtModifierKeys::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ApplicationStateChange &&
        static_cast<QApplicationStateChangeEvent *>(event)->applicationState() != Qt::ApplicationActive) {
        m_held = {};
    } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool pressed = event->type() == QEvent::KeyPress;
        switch (modifierFromNative(key->nativeVirtualKey(), key->nativeScanCode())) {
        case ModifierKey::LeftShift:
            m_held.leftShift = pressed;
            break;
        case ModifierKey::RightShift:
            m_held.rightShift = pressed;
            break;
        case ModifierKey::LeftCtrl:
            m_held.leftCtrl = pressed;
            break;
        case ModifierKey::RightCtrl:
            m_held.rightCtrl = pressed;
            break;
        case ModifierKey::None:
            // Qt's flag does not tell sides apart: when it is absent both sides are up, but when
            // present it cannot say which is down, so nothing is set.
            if (!(key->modifiers() & Qt::ShiftModifier))
                m_held.leftShift = m_held.rightShift = false;
            if (!(key->modifiers() & Qt::ControlModifier))
                m_held.leftCtrl = m_held.rightCtrl = false;
            break;
        }
    }
    // The base filter returns false, so the events are only observed and still reach their
    // receivers.
    return ModifierKeys::eventFilter(watched, event);
}

} // namespace marvik::platform
