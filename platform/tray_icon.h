#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace marvik::platform {

struct TrayMenuEntry {
    QString text;
    std::function<void()> action;
    bool separator = false;

    static TrayMenuEntry separatorLine() { return TrayMenuEntry{{}, {}, true}; }
};

// The system-tray icon with its tooltip and context menu. The context menu
// opens on a right click by itself (on release, as the platform does it);
// activated() reports the click as well.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    enum class Click { Left, Right, Double, Middle };
    Q_ENUM(Click)

    using QObject::QObject;

    // False where the desktop shows no tray (then the window must not hide to it).
    virtual bool isAvailable() const = 0;
    virtual void setIcon(const QString &iconPath) = 0;
    virtual void setToolTip(const QString &text) = 0;
    // The entries in order; an action never runs once context is gone.
    virtual void setMenu(const QList<TrayMenuEntry> &entries, QObject *context) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    // A balloon message from the icon; a click on it emits messageClicked().
    virtual void showMessage(const QString &title, const QString &text, const QString &iconPath) = 0;

Q_SIGNALS:
    void activated(marvik::platform::TrayIcon::Click click);
    void messageClicked();
};

} // namespace marvik::platform
