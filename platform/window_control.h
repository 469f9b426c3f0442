#pragma once

#include <QPointer>
#include <QSize>

#include <functional>

class QWidget;

namespace marvik::platform {

// Control of the application's one top-level window.
class WindowControl {
public:
    virtual ~WindowControl() = default;

    virtual void ensureInitialized() = 0;
    virtual void hide() = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void setAsFrameless() = 0;
    virtual void setSize(QSize logicalSize, bool animate = false) = 0;
    // Calls ready once the window can be shown; leaves full screen and un-maximises or
    // restores the window first.
    virtual void waitUntilReadyToShow(std::function<void()> ready) = 0;
    virtual void setHasShadow(bool on) = 0;
    virtual void setClosable(bool on) = 0;
    virtual void setSkipTaskbar(bool skip) = 0;
    // Moves the window to the bottom-right corner of the primary screen's available area.
    virtual void alignBottomRight(bool animate = false) = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual bool isMinimized() const = 0;
    virtual bool isMaximized() const = 0;
    virtual bool isVisible() const = 0;
    // Starts a system move of the window (the title bar's drag area).
    virtual void startDragging() = 0;
    // While on, a close request (the title bar, the system) does not close the window; the
    // close-request handler runs instead.
    virtual void setPreventClose(bool prevent) = 0;
    virtual void setCloseRequestHandler(std::function<void()> handler) = 0;
    // Closes the window for good, whatever setPreventClose says; the host then ends the process.
    virtual void destroy() = 0;
    // The widget the application's content goes into.
    virtual QWidget *window() const = 0;
};

// The Qt implementation over the host's top-level widget.
class QtWindowControl : public WindowControl {
public:
    explicit QtWindowControl(QWidget *window);
    ~QtWindowControl() override;
    QtWindowControl(const QtWindowControl &) = delete;
    QtWindowControl &operator=(const QtWindowControl &) = delete;

    void ensureInitialized() override;
    void hide() override;
    void show() override;
    void focus() override;
    void setAsFrameless() override;
    void setSize(QSize logicalSize, bool animate = false) override;
    void waitUntilReadyToShow(std::function<void()> ready) override;
    void setHasShadow(bool on) override;
    void setClosable(bool on) override;
    void setSkipTaskbar(bool skip) override;
    void alignBottomRight(bool animate = false) override;
    void minimize() override;
    void restore() override;
    bool isMinimized() const override;
    bool isMaximized() const override;
    bool isVisible() const override;
    void startDragging() override;
    void setPreventClose(bool prevent) override;
    void setCloseRequestHandler(std::function<void()> handler) override;
    void destroy() override;
    QWidget *window() const override;

private:
    void setFlag(Qt::WindowType flag, bool on);
    QPointer<QWidget> m_window;
    QPointer<QObject> m_closeGuard;
    QSize m_requestedSize;
    bool m_preventClose = false;
    bool m_destroying = false;
    std::function<void()> m_closeRequested;
};

} // namespace marvik::platform
