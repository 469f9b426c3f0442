/*
 * Shows notices through a D-Bus notification daemon when the bus is connected, and on the tray
 * icon otherwise or when the daemon's reply is an error. A good reply brings a number under which
 * the payload is stored; a later click signal with that number finds the payload and passes it to
 * deliverClick. A close signal clears the number from both maps. The tray path keeps a single
 * payload, that of the last notice it showed.
 */
#include "platform/desktop_notifier_qt.h"

#include "platform/tray_icon.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUrl>

namespace marvik::platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

QtDesktopNotifier::QtDesktopNotifier(QString appId, TrayIcon *fallback, QObject *parent)
    : QtDesktopNotifier(std::move(appId), fallback, QDBusConnection::sessionBus(), parent) {}

QtDesktopNotifier::QtDesktopNotifier(QString appId, TrayIcon *fallback, const QDBusConnection &bus,
                                     QObject *parent)
    : DesktopNotifier(std::move(appId), parent), m_tray(fallback), m_bus(bus) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // A connected bus does not prove that a daemon listens on it; that shows in the reply to each
    // Notify call.
    m_useBus = m_bus.isConnected();
#endif
    if (m_useBus) {
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(uint, QString)));
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                      SLOT(onNotificationClosed(uint, uint)));
    }
    // Connected even when the bus is in use, because a failed Notify call still ends on the tray.
    if (m_tray)
        connect(m_tray, &TrayIcon::messageClicked, this, [this] { deliverClick(m_trayPayload); });
}

bool QtDesktopNotifier::show(const DesktopNotice &notice) {
    // True means sent, not shown: the reply comes later, and an error in it moves the notice to
    // the tray.
    if (m_useBus) {
        sendToDaemon(notice);
        return true;
    }
    return showOnTray(notice);
}

bool QtDesktopNotifier::showOnTray(const DesktopNotice &notice) {
    if (!m_tray || !m_tray->isAvailable())
        return false;
    m_trayPayload = notice.payload;
    m_tray->showMessage(notice.title, notice.text, notice.imagePath);
    return true;
}

void QtDesktopNotifier::sendToDaemon(const DesktopNotice &notice) {
    QVariantMap hints;
    if (!notice.imagePath.isEmpty())
        hints.insert(QStringLiteral("image-path"), QUrl::fromLocalFile(notice.imagePath).toString());
    const QString appName =
        QCoreApplication::applicationName().isEmpty() ? appId() : QCoreApplication::applicationName();
    // The second argument is the number to replace, 0 for a new notice; a notice with an empty id
    // is not recorded in m_shown and so sends 0. The final -1 leaves the display time to the
    // daemon.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Daemons with body markup read the text as HTML: escaped, it stays plain text.
    call << appName << m_shown.value(notice.id, 0u) << QString() << notice.title
         << notice.text.toHtmlEscaped() << QStringList{QStringLiteral("default"), QStringLiteral("열기")}
         << hints << qint32(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, notice] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            // No daemon on this desktop: the tray shows it instead.
            showOnTray(notice);
            return;
        }
        const uint id = reply.value();
        // If a notice shown as 7 comes back as 9, the payload of 7 is dropped; if it comes back as
        // 7, the insert below overwrites it.
        if (const uint old = m_shown.value(notice.id, 0u); old != 0 && old != id)
            m_payloads.remove(old);
        m_payloads.insert(id, notice.payload);
        if (!notice.id.isEmpty())
            m_shown.insert(notice.id, id);
    });
}

void QtDesktopNotifier::onActionInvoked(uint id, const QString &actionKey) {
    const auto it = m_payloads.constFind(id);
    if (it == m_payloads.constEnd() || actionKey != QLatin1String("default"))
        return;
    // Copied first, since a click handler may change m_payloads and leave the iterator dangling.
    const QVariantMap payload = *it;
    deliverClick(payload);
}

void QtDesktopNotifier::onNotificationClosed(uint id, uint) {
    m_payloads.remove(id);
    // Forgetting the closed number makes the next notice with the same id start as new.
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (it.value() == id)
            it = m_shown.erase(it);
        else
            ++it;
    }
}

} // namespace marvik::platform
