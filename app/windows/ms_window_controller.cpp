/*
 * Shows, hides and finally destroys the window for the tray menu, the title bar and the window's
 * own close event. The window is reached through windowControl(), which can be null, so each
 * action tests it first. An event filter turns closing into hiding until winClose sets m_exiting;
 * from then on close events pass through.
 */
#include "windows/ms_window_controller.h"

#include "app_host.h"
#include "platform/tray_icon_qt.h"
#include "platform/window_control.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

using marvik::platform::TrayIcon;
using marvik::platform::TrayMenuEntry;

namespace {

std::function<void()> &closeListenHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

MSWindowController::MSWindowController(std::unique_ptr<TrayIcon> tray,
                                       marvik::platform::WindowControl *window)
    : m_tray(tray ? std::move(tray) : std::make_unique<marvik::platform::QtTrayIcon>()), m_window(window) {
    // Closing the window by other means (Alt+F4) hides it as well; only "종료" ends the program.
    if (QWidget *w = windowControl() ? windowControl()->window() : nullptr) {
        // Kept as a QPointer because the window may be destroyed before this controller, whose
        // destructor removes the filter.
        m_filtered = w;
        w->installEventFilter(this);
    }
}

MSWindowController::~MSWindowController() {
    if (m_filtered)
        m_filtered->removeEventFilter(this);
}

// Looked up on every call, so a module control that appears after construction is found. The
// constructor's event filter, however, needs the control to exist at that time.
marvik::platform::WindowControl *MSWindowController::windowControl() const {
    return m_window ? m_window : AppHost::windowControl();
}

void MSWindowController::initSystemTray() {
    m_tray->setMenu({TrayMenuEntry{QStringLiteral("보기"), [this] { showWindow(); }},
                     TrayMenuEntry{QStringLiteral("숨기기"), [this] { hideWindow(); }},
                     TrayMenuEntry::separatorLine(),
                     TrayMenuEntry{QStringLiteral("종료"), [this] { winClose(); }}},
                    this);
    m_tray->setIcon(QStringLiteral(":/assets/icons/marvik.ico"));
    m_tray->setToolTip(QStringLiteral("Marvik"));
    connect(m_tray.get(), &TrayIcon::activated, this, [this](TrayIcon::Click click) {
        if (click == TrayIcon::Click::Left)
            showWindow();
    });
    m_tray->show();
}

void MSWindowController::winClose() {
    if (m_exiting)
        return;
    // Set before closeListen runs, so a second "종료" is ignored and the closing window is no longer
    // turned back into a hidden one. The event loop keeps running during the delay, so work begun
    // by closeListen can go on.
    m_exiting = true;
    if (const auto &closeListen = closeListenHook())
        closeListen();
    QTimer::singleShot(exitDelayMs, this, [this] {
        if (auto *control = windowControl())
            control->destroy();
    });
}

void MSWindowController::showWindow() {
    auto *control = windowControl();
    if (!control)
        return;
    // Restored before it is shown, since showing alone does not bring a minimised window back up.
    control->restore();
    control->show();
    control->focus();
}

void MSWindowController::hideWindow() {
    auto *control = windowControl();
    if (!control)
        return;
    if (trayAvailable())
        control->hide();
    else
        control->minimize();
}

bool MSWindowController::trayAvailable() const {
    return m_tray->isAvailable();
}

void MSWindowController::setCloseListen(std::function<void()> closeListen) {
    closeListenHook() = std::move(closeListen);
}

bool MSWindowController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_filtered && event->type() == QEvent::Close && !m_exiting) {
        // Ignoring the event tells Qt to keep the window open; returning true keeps it from the
        // window's own close handler.
        event->ignore();
        hideWindow();
        return true;
    }
    return Controller::eventFilter(watched, event);
}
