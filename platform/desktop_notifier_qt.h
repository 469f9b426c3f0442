#pragma once

#include "platform/desktop_notifier.h"

#include <QDBusConnection>
#include <QHash>

namespace marvik::platform {

class TrayIcon;

// On Linux: org.freedesktop.Notifications over D-Bus, with its click as
// ActionInvoked "default". Where no notification daemon answers (and on other
// systems) the notice becomes the tray icon's message.
class QtDesktopNotifier : public DesktopNotifier {
    Q_OBJECT
public:
    QtDesktopNotifier(QString appId, TrayIcon *fallback, QObject *parent = nullptr);
    // bus: where the notification daemon is looked for; tests pass a private bus.
    QtDesktopNotifier(QString appId, TrayIcon *fallback, const QDBusConnection &bus, QObject *parent);

    bool show(const DesktopNotice &notice) override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    bool showOnTray(const DesktopNotice &notice);
    void sendToDaemon(const DesktopNotice &notice);

    QPointer<TrayIcon> m_tray;
    QDBusConnection m_bus;
    bool m_useBus = false;
    QHash<uint, QVariantMap> m_payloads; // daemon id -> payload
    QHash<QString, uint> m_shown;        // notice id -> daemon id, for replacing
    QVariantMap m_trayPayload;
};

} // namespace marvik::platform
