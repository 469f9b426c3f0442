#pragma once

#include "platform/tray_icon.h"

#include <QPointer>
#include <QStringList>

namespace marvik::platform {

// A tray that shows nothing: keeps what it was given and lets a test click it.
class TrayIconDouble : public TrayIcon {
    Q_OBJECT
public:
    using TrayIcon::TrayIcon;

    bool isAvailable() const override { return available; }
    void setIcon(const QString &iconPath) override { this->iconPath = iconPath; }
    void setToolTip(const QString &text) override { toolTip = text; }
    void setMenu(const QList<TrayMenuEntry> &entries, QObject *context) override;
    void show() override { visible = true; }
    void hide() override { visible = false; }
    bool isVisible() const override { return visible; }
    void showMessage(const QString &title, const QString &text, const QString &iconPath) override;

    // The menu as texts in order, a separator as "-".
    QStringList menuTexts() const;
    // Runs the entry with this text as a menu choice would; false when there is none.
    bool trigger(const QString &text);
    void click(Click click) { Q_EMIT activated(click); }
    void clickMessage() { Q_EMIT messageClicked(); }

    bool available = true;
    bool visible = false;
    QString iconPath;
    QString toolTip;
    QList<TrayMenuEntry> entries;
    struct Message {
        QString title;
        QString text;
        QString iconPath;
    };
    QList<Message> messages;

private:
    QPointer<QObject> m_context;
    bool m_hadContext = false;
};

} // namespace marvik::platform
