/*
 * Wraps Qt's tray icon and one long-lived context menu. Clicks and balloon clicks from Qt are
 * passed on as this class's own signals, while menu choices run the functions given with the
 * entries. Replacing the entries refills the same menu, so the icon keeps its pointer to it.
 */
#include "platform/tray_icon_qt.h"

#include <QIcon>
#include <QMenu>
#include <QPointer>

namespace marvik::platform {

// The icon is a child object, but the menu is a widget and cannot have this non-widget as parent,
// so a unique_ptr owns it.
QtTrayIcon::QtTrayIcon(QObject *parent)
    : TrayIcon(parent), m_tray(new QSystemTrayIcon(this)), m_menu(std::make_unique<QMenu>()) {
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    m_tray->setContextMenu(m_menu.get());
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Trigger:
            Q_EMIT activated(Click::Left);
            break;
        case QSystemTrayIcon::Context:
            Q_EMIT activated(Click::Right);
            break;
        case QSystemTrayIcon::DoubleClick:
            Q_EMIT activated(Click::Double);
            break;
        case QSystemTrayIcon::MiddleClick:
            Q_EMIT activated(Click::Middle);
            break;
        // An unknown reason has no matching Click, so nothing is emitted.
        case QSystemTrayIcon::Unknown:
            break;
        }
    });
    connect(m_tray, &QSystemTrayIcon::messageClicked, this, &TrayIcon::messageClicked);
}

// Members are destroyed before QObject deletes its children, so the menu goes before the icon and
// has to be detached first.
QtTrayIcon::~QtTrayIcon() {
    // The icon holds a raw pointer to the menu.
    m_tray->setContextMenu(nullptr);
}

bool QtTrayIcon::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayIcon::setIcon(const QString &iconPath) {
    m_tray->setIcon(QIcon(iconPath));
}

void QtTrayIcon::setToolTip(const QString &text) {
    m_tray->setToolTip(text);
}

void QtTrayIcon::setMenu(const QList<TrayMenuEntry> &entries, QObject *context) {
    // Clearing deletes the old actions that the menu owns, and their connections go with them.
    m_menu->clear();
    const QPointer<QObject> guard(context);
    // A QPointer is null both when no context was given and when the context has been destroyed.
    // This flag tells the two apart: without a context the action may run, with a destroyed one it
    // must not.
    const bool hadContext = context != nullptr;
    for (const TrayMenuEntry &entry : entries) {
        if (entry.separator) {
            m_menu->addSeparator();
            continue;
        }
        QAction *action = m_menu->addAction(entry.text);
        // The name follows the text, so "Quit" becomes "trayAction_Quit", and entries with equal
        // texts share a name.
        action->setObjectName(QStringLiteral("trayAction_") + entry.text);
        const std::function<void()> run = entry.action;
        connect(action, &QAction::triggered, this, [guard, hadContext, run] {
            if ((!hadContext || guard) && run)
                run();
        });
    }
}

void QtTrayIcon::show() {
    m_tray->show();
}

void QtTrayIcon::hide() {
    m_tray->hide();
}

bool QtTrayIcon::isVisible() const {
    return m_tray->isVisible();
}

void QtTrayIcon::showMessage(const QString &title, const QString &text, const QString &iconPath) {
    const QIcon icon(iconPath);
    // An empty iconPath gives a null icon, and the standard information icon is used instead.
    if (icon.isNull())
        m_tray->showMessage(title, text, QSystemTrayIcon::Information);
    else
        m_tray->showMessage(title, text, icon);
}

} // namespace marvik::platform
