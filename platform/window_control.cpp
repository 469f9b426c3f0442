/*
 * Drives one top-level widget that it does not own, held by a guarded pointer so that calls do
 * nothing once the widget is gone. Close events pass through an event filter, which asks the
 * control whether to swallow them and, if so, schedules the close-request handler. Window flags
 * are changed through one helper that restores geometry and visibility. The requested size is
 * remembered so it can be applied again after the window has left a maximized, minimized or
 * full-screen state.
 */
#include "platform/window_control.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace marvik::platform {

namespace {

constexpr int settleMs = 100;

// Turns a close request into the control's handler while closing is prevented.
class CloseGuard : public QObject {
public:
    CloseGuard(QWidget *window, std::function<bool()> intercept)
        : QObject(window), m_intercept(std::move(intercept)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The intercept is asked for close events only, since asking it also schedules the
        // handler.
        if (event->type() == QEvent::Close && m_intercept()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_intercept;
};

} // namespace

QtWindowControl::QtWindowControl(QWidget *window) : m_window(window) {
    if (window)
        m_closeGuard = new CloseGuard(window, [this] {
            if (!m_preventClose || m_destroying)
                return false;
            if (m_closeRequested)
                QTimer::singleShot(0, m_closeGuard.data(), m_closeRequested);
            return true;
        });
}

QtWindowControl::~QtWindowControl() {
    // The guard's lambda captures this control, so it must not outlive it; if the window already
    // deleted the guard, this deletes null.
    delete m_closeGuard.data();
}

void QtWindowControl::ensureInitialized() {
    if (m_window)
        m_window->winId(); // the native window exists from here on
}

void QtWindowControl::hide() {
    if (m_window)
        m_window->hide();
}

void QtWindowControl::show() {
    if (!m_window)
        return;
    // A plain show() would leave a minimized window minimized.
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
}

void QtWindowControl::focus() {
    if (!m_window)
        return;
    m_window->raise();
    m_window->activateWindow();
}

void QtWindowControl::setFlag(Qt::WindowType flag, bool on) {
    // Setting an unchanged flag would hide and show the window for nothing.
    if (!m_window || m_window->windowFlags().testFlag(flag) == on)
        return;
    // Both values must be read before the flag changes, because the change alters them.
    const bool wasVisible = m_window->isVisible();
    const QRect geometry = m_window->geometry();
    m_window->setWindowFlag(flag, on); // hides the window and may bring back an old geometry
    m_window->setGeometry(geometry);
    if (wasVisible)
        m_window->show();
}

void QtWindowControl::setAsFrameless() {
    setFlag(Qt::FramelessWindowHint, true);
}

void QtWindowControl::setSize(QSize logicalSize, bool) {
    // Kept for waitUntilReadyToShow(), which may have to apply it again.
    m_requestedSize = logicalSize;
    if (m_window)
        m_window->resize(logicalSize);
}

void QtWindowControl::waitUntilReadyToShow(std::function<void()> ready) {
    bool restored = false;
    if (m_window) {
        const Qt::WindowStates states = m_window->windowState();
        if (states & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized)) {
            m_window->setWindowState(Qt::WindowNoState);
            restored = true;
        }
    }
    // The platform reports the restored (old) geometry a little later; the requested size is put
    // back once that has settled.
    const QPointer<QWidget> window = m_window;
    // The size is copied now, so setSize() has to come before this call. If it was never called,
    // the default QSize is invalid and the resize is skipped.
    const QSize size = m_requestedSize;
    // Even without a restore, ready runs from the event loop and not inside this call. The timer
    // is bound to the window, so its destruction cancels the call.
    QTimer::singleShot(restored ? settleMs : 0, m_window.data(), [window, size, ready = std::move(ready)] {
        if (window && size.isValid())
            window->resize(size);
        ready();
    });
}

// Frameless windows get the compositor's shadow; nothing to switch on this platform.
void QtWindowControl::setHasShadow(bool) {}

void QtWindowControl::setClosable(bool on) {
    setFlag(Qt::WindowCloseButtonHint, on);
}

void QtWindowControl::setSkipTaskbar(bool skip) {
    // A tool window has no taskbar entry.
    setFlag(Qt::Tool, skip);
}

void QtWindowControl::alignBottomRight(bool) {
    if (!m_window)
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The larger of the outer and inner size is used, so a frame, if reported, stays inside the
    // area.
    const QSize size = m_window->frameGeometry().size().expandedTo(m_window->size());
    // QRect::right() is left + width - 1, hence the + 1. In an area 1920 wide from 0, right() is
    // 1919, and a window 400 wide goes to x = 1520, ending exactly at the edge.
    m_window->move(area.right() - size.width() + 1, area.bottom() - size.height() + 1);
}

void QtWindowControl::minimize() {
    if (m_window)
        m_window->showMinimized();
}

void QtWindowControl::restore() {
    // Other states are left alone, as showNormal() would also make a hidden window visible.
    if (m_window && (m_window->isMinimized() || m_window->isMaximized()))
        m_window->showNormal();
}

bool QtWindowControl::isMinimized() const {
    return m_window && m_window->isMinimized();
}

bool QtWindowControl::isMaximized() const {
    return m_window && m_window->isMaximized();
}

bool QtWindowControl::isVisible() const {
    return m_window && m_window->isVisible();
}

void QtWindowControl::startDragging() {
    // The handle is null until the native window exists, which ensureInitialized() brings about.
    if (m_window && m_window->windowHandle())
        m_window->windowHandle()->startSystemMove();
}

void QtWindowControl::setPreventClose(bool prevent) {
    m_preventClose = prevent;
}

void QtWindowControl::setCloseRequestHandler(std::function<void()> handler) {
    m_closeRequested = std::move(handler);
}

void QtWindowControl::destroy() {
    if (!m_window)
        return;
    // close() delivers its event before it returns, so the flag lets just this close past the
    // guard; later closes follow m_preventClose again.
    m_destroying = true;
    m_window->close();
    m_destroying = false;
}

QWidget *QtWindowControl::window() const {
    return m_window;
}

} // namespace marvik::platform
