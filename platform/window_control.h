#pragma once

#include <QPointer>
#include <QSize>
#include <QStringList>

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

// Test double: records every operation by name, keeps a little state, and hands the ready
// callback to the test (fireReady) instead of calling it.
class FakeWindowControl : public WindowControl {
public:
    explicit FakeWindowControl(QWidget *window = nullptr) : m_window(window) {}

    void ensureInitialized() override { log << QStringLiteral("ensureInitialized"); }
    void hide() override {
        log << QStringLiteral("hide");
        visible = false;
    }
    void show() override {
        log << QStringLiteral("show");
        visible = true;
    }
    void focus() override { log << QStringLiteral("focus"); }
    void setAsFrameless() override { log << QStringLiteral("setAsFrameless"); }
    void setSize(QSize s, bool animate) override {
        log << QStringLiteral("setSize %1x%2%3")
                   .arg(s.width())
                   .arg(s.height())
                   .arg(animate ? " animate" : "");
        size = s;
    }
    void waitUntilReadyToShow(std::function<void()> ready) override {
        log << QStringLiteral("waitUntilReadyToShow");
        pendingReady = std::move(ready);
    }
    void setHasShadow(bool on) override { log << QStringLiteral("setHasShadow %1").arg(on); }
    void setClosable(bool on) override { log << QStringLiteral("setClosable %1").arg(on); }
    void setSkipTaskbar(bool skip) override { log << QStringLiteral("setSkipTaskbar %1").arg(skip); }
    void alignBottomRight(bool animate) override {
        log << QStringLiteral("alignBottomRight%1").arg(animate ? " animate" : "");
    }
    void minimize() override {
        log << QStringLiteral("minimize");
        minimized = true;
    }
    void restore() override {
        log << QStringLiteral("restore");
        minimized = false;
    }
    bool isMinimized() const override { return minimized; }
    bool isMaximized() const override { return false; }
    bool isVisible() const override { return visible; }
    void startDragging() override { log << QStringLiteral("startDragging"); }
    void setPreventClose(bool prevent) override {
        log << QStringLiteral("setPreventClose %1").arg(prevent);
        preventClose = prevent;
    }
    void setCloseRequestHandler(std::function<void()> handler) override {
        closeRequested = std::move(handler);
    }
    void destroy() override { log << QStringLiteral("destroy"); }
    QWidget *window() const override { return m_window; }

    void fireReady() {
        if (auto ready = std::move(pendingReady))
            ready();
    }

    QStringList log;
    QSize size;
    bool visible = false;
    bool minimized = false;
    bool preventClose = false;
    std::function<void()> pendingReady;
    std::function<void()> closeRequested;

private:
    QPointer<QWidget> m_window;
};

} // namespace marvik::platform
