/*
 * Hosts the engine's view in a top-level window and links window messages with the application.
 * Creation first settles which copy runs, then builds the engine, attaches its view and opens the
 * channel that serves calls. Each message is offered to the engine, then to the switch here, then
 * to the base class. Copy-data text leaves through a second channel, made on first use, and the
 * idle count is shared with the mouse hook's thread as an atomic.
 */
#include "runner/win32/host_window.h"

#include "runner/utf8_cut.h"
#include "runner/win32/idle_watch.h"
#include "runner/win32/single_instance.h"

#include <cstring>

namespace marvik::win32 {

EngineProject EngineProject::FromDataFolder(const std::wstring &dataFolder) {
    EngineProject project;
    project.assetsPath = dataFolder + L"\\app_resources";
    project.icuDataPath = dataFolder + L"\\icudtl.dat";
    project.applicationModulePath = dataFolder + L"\\app.so";
    return project;
}

HostWindow::HostWindow(EngineProject project, HostEngineFactory factory, HostOptions options)
    : project_(std::move(project)), factory_(std::move(factory)), options_(options) {}

HostWindow::~HostWindow() {
    // Once the base destructor runs, this override can no longer be reached, so the release
    // happens here; a repeated run only resets null pointers.
    OnWindowDestroyed();
}

bool HostWindow::OnWindowCreated() {
    if (!Win32Window::OnWindowCreated())
        return false;
    // This comes before the factory, so a copy that yields builds no engine; yielded_ lets
    // wWinMain return 0 instead of 1.
    if (options_.endOtherInstances && !TerminateOtherInstances()) {
        yielded_ = true;
        return false;
    }
    const RECT frame = ContentRect();
    // Assigning engine_ destroys any former engine, so channels made on it must go first.
    handlerChannel_.reset();
    invokeChannel_.reset();
    engine_ = factory_(project_, frame.right - frame.left, frame.bottom - frame.top);
    if (!engine_ || !engine_->View()) {
        engine_.reset();
        return false;
    }
    engine_->RegisterPlatformPlugins();
    AttachContent(engine_->View());
    handlerChannel_ = engine_->CreateChannel(kBridgeChannelName);
    if (handlerChannel_)
        handlerChannel_->SetMethodCallHandler(
            [this](const BridgeCall &call, std::unique_ptr<BridgeResult> result) {
                HandleBridgeCall(call, std::move(result));
            });
    return true;
}

void HostWindow::OnWindowDestroyed() {
    handlerChannel_.reset();
    invokeChannel_.reset();
    engine_.reset();
}

LRESULT HostWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // A message the engine takes ends here: neither the switch nor the base class sees it.
    if (engine_)
        if (const std::optional<LRESULT> taken =
                engine_->HandleTopLevelWindowProc(window, message, wparam, lparam))
            return *taken;

    switch (message) {
    case WM_CREATE:
        mainWindowHandle_ = window;
        SetTimer(window, IDT_IDLE_MINUTE, options_.idleTickMs, nullptr);
        StartIdleWatch();
        break;
    case WM_CLOSE:
        KillTimer(window, IDT_IDLE_MINUTE);
        break;
    case WM_FONTCHANGE:
        if (engine_)
            engine_->ReloadSystemFonts();
        break;
    case WM_COPYDATA:
        ReceiveCopyData(reinterpret_cast<const COPYDATASTRUCT *>(lparam));
        break;
    case WM_TIMER:
        if (wparam == IDT_IDLE_MINUTE)
            idleMinutes.fetch_add(1);
        break;
    case WM_BRING_TO_FRONT:
        BringToFront(window);
        break;
    default:
        break;
    }
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

void HostWindow::ReceiveCopyData(const COPYDATASTRUCT *data) {
    // A copy without bytes carries no text; the sender is outside the system, so its size is
    // trusted only as far as the first zero byte and the host's limit.
    if (!data || !data->lpData)
        return;
    const char *bytes = static_cast<const char *>(data->lpData);
    const std::size_t length = strnlen(bytes, data->cbData);
    // utf8CutLength looks at index 259 only when length is above 259, so it stays within the
    // sender's bytes.
    InvokeSetCalling(std::string(bytes, runner::utf8CutLength(bytes, length, runner::copyDataTextLimit)));
}

void HostWindow::InvokeSetCalling(const std::string &text) {
    if (!engine_)
        return;
    if (!invokeChannel_)
        invokeChannel_ = engine_->CreateChannel(kBridgeChannelName);
    if (invokeChannel_)
        invokeChannel_->InvokeMethod("SetCalling", text);
}

void HostWindow::BringToFront(HWND window) {
    HWND foreground = GetForegroundWindow();
    const DWORD foregroundThread = GetWindowThreadProcessId(foreground, nullptr);
    const DWORD ownThread = GetCurrentThreadId();
    // Windows restricts which threads may set the foreground window; sharing input state with the
    // current foreground thread helps the request succeed.
    AttachThreadInput(foregroundThread, ownThread, TRUE);
    // Going topmost and straight back lifts the window above the others without keeping it there.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    AttachThreadInput(foregroundThread, ownThread, FALSE);
    ShowWindow(window, SW_RESTORE);
}

void HostWindow::HandleBridgeCall(const BridgeCall &call, std::unique_ptr<BridgeResult> result) {
    if (call.method == "getStandbyCheck") {
        result->Success(std::to_string(idleMinutes.load()));
        return;
    }
    if (call.method == "SetNewMsg")
        SendMessageA(mainWindowHandle_, WM_BRING_TO_FRONT, 0, 0);
    // "SetNewMsg" and every other name get no reply: the result is dropped unanswered.
}

} // namespace marvik::win32
