#include "platform/window_control.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace marvik::platform {

QtWindowControl::QtWindowControl(QWidget *window) : m_window(window) {}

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
    if (!m_window || m_window->windowFlags().testFlag(flag) == on)
        return;
    const bool wasVisible = m_window->isVisible();
    m_window->setWindowFlag(flag, on); // hides the window
    if (wasVisible)
        m_window->show();
}

void QtWindowControl::setAsFrameless() {
    setFlag(Qt::FramelessWindowHint, true);
}

void QtWindowControl::setSize(QSize logicalSize, bool) {
    if (m_window)
        m_window->resize(logicalSize);
}

void QtWindowControl::waitUntilReadyToShow(std::function<void()> ready) {
    if (m_window) {
        const Qt::WindowStates states = m_window->windowState();
        if (states & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized))
            m_window->setWindowState(Qt::WindowNoState);
    }
    QTimer::singleShot(0, m_window.data(), std::move(ready));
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
    const QSize size = m_window->frameGeometry().size().expandedTo(m_window->size());
    m_window->move(area.right() - size.width() + 1, area.bottom() - size.height() + 1);
}

void QtWindowControl::minimize() {
    if (m_window)
        m_window->showMinimized();
}

void QtWindowControl::restore() {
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
    if (m_window && m_window->windowHandle())
        m_window->windowHandle()->startSystemMove();
}

void QtWindowControl::destroy() {
    if (m_window)
        m_window->close();
}

QWidget *QtWindowControl::window() const {
    return m_window;
}

} // namespace marvik::platform
