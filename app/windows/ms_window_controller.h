#pragma once

#include "core/controller.h"
#include "platform/tray_icon.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace marvik::platform {
class WindowControl;
}

// The window and tray controller, registered at start-up: the tray icon with its menu, and the
// only way to end the program, the menu's "종료".
class MSWindowController : public Controller {
    Q_OBJECT
public:
    static constexpr int exitDelayMs = 1000;

    // Without arguments: the desktop's tray and the module's window control.
    explicit MSWindowController(std::unique_ptr<marvik::platform::TrayIcon> tray = {},
                                marvik::platform::WindowControl *window = nullptr);
    ~MSWindowController() override;

    void onReady() override { initSystemTray(); }
    // Menu "보기", "숨기기", a separator, "종료"; tooltip "Marvik"; a left click shows the window
    // (the platform opens the menu on a right click by itself).
    void initSystemTray();
    // "종료": stops listening for calls, then closes the window one second later.
    void winClose();

    void showWindow();
    // The title bar's close and "숨기기": hides to the tray, or only minimises where the desktop
    // shows no tray, so the window can always come back.
    void hideWindow();
    bool trayAvailable() const;

    marvik::platform::TrayIcon *tray() const { return m_tray.get(); }
    marvik::platform::WindowControl *windowControl() const;

    // How "종료" stops listening for calls; the wiring installs the engine's closeListen.
    static void setCloseListen(std::function<void()> closeListen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<marvik::platform::TrayIcon> m_tray;
    marvik::platform::WindowControl *m_window;
    QPointer<QWidget> m_filtered;
    bool m_exiting = false;
};
