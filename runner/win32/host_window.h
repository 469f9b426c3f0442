#pragma once

// The host's main window: hosts the engine's view, keeps the newest instance, counts idle minutes,
// raises itself when asked, serves "diviradivAzaraza" and hands WM_COPYDATA text on as "SetCalling".

#include "runner/win32/host_engine.h"
#include "runner/win32/win32_window.h"

#include <memory>
#include <string>

namespace marvik::win32 {

inline constexpr UINT_PTR IDT_IDLE_MINUTE = 1;
inline constexpr UINT WM_BRING_TO_FRONT = WM_USER + 1;

struct HostOptions {
    UINT idleTickMs = 60000;
    bool endOtherInstances = true;
};

class HostWindow : public Win32Window {
public:
    explicit HostWindow(EngineProject project, HostEngineFactory factory = CreateHostEngine,
                        HostOptions options = {});
    ~HostWindow() override;

    // The method-call handler of the bridge channel (UI thread).
    void HandleBridgeCall(const BridgeCall &call, std::unique_ptr<BridgeResult> result);
    HostEngine *Engine() const { return engine_.get(); }
    // A newer copy of the program runs: the window was not made, and this copy ends as it should.
    bool Yielded() const { return yielded_; }

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool OnWindowCreated() override;
    void OnWindowDestroyed() override;

private:
    void BringToFront(HWND window);
    void ReceiveCopyData(const COPYDATASTRUCT *data);
    void InvokeSetCalling(const std::string &text);

    EngineProject project_;
    HostEngineFactory factory_;
    HostOptions options_;
    HWND mainWindowHandle_ = nullptr;
    bool yielded_ = false;
    // The channels live on the engine's messenger, so they go before it.
    std::unique_ptr<HostEngine> engine_;
    std::unique_ptr<BridgeChannel> handlerChannel_;
    std::unique_ptr<BridgeChannel> invokeChannel_;
};

} // namespace marvik::win32
