/*
 * Stands in for a native window by turning commands into log lines and a few public fields, which
 * the query methods read back. No real widget is touched: the one given is only handed back by
 * window(). Queries and the setting of the close handler leave no log line, so a test comparing
 * the whole log sees commands alone.
 */
#pragma once

#include "platform/window_control.h"

#include <QPointer>
#include <QSize>
#include <QStringList>

#include <functional>

namespace marvik::platform {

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
        // The size 400x300 is logged as "setSize 400x300 animate" when animated and as "setSize
        // 400x300" otherwise.
        log << QStringLiteral("setSize %1x%2%3")
                   .arg(s.width())
                   .arg(s.height())
                   .arg(QLatin1String(animate ? " animate" : ""));
        size = s;
    }
    void waitUntilReadyToShow(std::function<void()> ready) override {
        log << QStringLiteral("waitUntilReadyToShow");
        // Only one callback is kept; a second call replaces the first.
        pendingReady = std::move(ready);
    }
    // Flags are logged as numbers: "setHasShadow 1" for on, "setHasShadow 0" for off.
    void setHasShadow(bool on) override { log << QStringLiteral("setHasShadow %1").arg(on); }
    void setClosable(bool on) override { log << QStringLiteral("setClosable %1").arg(on); }
    void setSkipTaskbar(bool skip) override { log << QStringLiteral("setSkipTaskbar %1").arg(skip); }
    void alignBottomRight(bool animate) override {
        log << QStringLiteral("alignBottomRight%1").arg(QLatin1String(animate ? " animate" : ""));
    }
    void minimize() override {
        log << QStringLiteral("minimize");
        // Visibility is tracked apart from this, so a minimized window can still report itself
        // visible.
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
        // Nothing here calls the handler; a test invokes closeRequested itself to act as the user
        // closing the window.
        closeRequested = std::move(handler);
    }
    void destroy() override { log << QStringLiteral("destroy"); }
    QWidget *window() const override { return m_window; }

    void fireReady() {
        // Moved out before it runs, so a callback that calls waitUntilReadyToShow() again can
        // store a new one without replacing the function being executed.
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
    // Becomes null when the widget is destroyed, so window() never returns a dangling pointer.
    QPointer<QWidget> m_window;
};

} // namespace marvik::platform
