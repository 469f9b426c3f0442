#pragma once

#include "platform/tray_icon.h"

#include <QSystemTrayIcon>

#include <memory>

class QMenu;

namespace marvik::platform {

// TrayIcon on QSystemTrayIcon with a QMenu as its context menu.
class QtTrayIcon : public TrayIcon {
    Q_OBJECT
public:
    explicit QtTrayIcon(QObject *parent = nullptr);
    ~QtTrayIcon() override;

    bool isAvailable() const override;
    void setIcon(const QString &iconPath) override;
    void setToolTip(const QString &text) override;
    void setMenu(const QList<TrayMenuEntry> &entries, QObject *context) override;
    void show() override;
    void hide() override;
    bool isVisible() const override;
    void showMessage(const QString &title, const QString &text, const QString &iconPath) override;

    // For tests and the platform glue: the icon and its menu.
    QSystemTrayIcon *systemTrayIcon() const { return m_tray; }
    QMenu *menu() const { return m_menu.get(); }

private:
    QSystemTrayIcon *m_tray;
    std::unique_ptr<QMenu> m_menu;
};

} // namespace marvik::platform
