#pragma once

// What the host window needs of the UI engine, Qt-free: the view it hosts, the bridge channel
// "diviradivAzaraza", the plugins' platform side and the font reload. The engine for Windows is
// linked in by the product build; the tests link a child window and a recording channel.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace marvik::win32 {

inline constexpr char kBridgeChannelName[] = "diviradivAzaraza";

// The engine's project, paths relative to the executable's folder.
struct EngineProject {
    std::wstring assetsPath;
    std::wstring icuDataPath;
    std::wstring applicationModulePath;
    std::vector<std::string> entrypointArguments;

    static EngineProject FromDataFolder(const std::wstring &dataFolder);
};

struct BridgeCall {
    std::string method;
};

// The answer slot of one call; dropped unanswered, the caller hears nothing.
class BridgeResult {
public:
    virtual ~BridgeResult() = default;
    virtual void Success(const std::string &text) = 0;
};

using BridgeHandler = std::function<void(const BridgeCall &call, std::unique_ptr<BridgeResult> result)>;

class BridgeChannel {
public:
    virtual ~BridgeChannel() = default;
    virtual void SetMethodCallHandler(BridgeHandler handler) = 0;
    // One text argument; whatever the application answers is dropped.
    virtual void InvokeMethod(const std::string &method, const std::string &argument) = 0;
};

class HostEngine {
public:
    virtual ~HostEngine() = default;
    // Null when the engine or its view could not be made.
    virtual HWND View() const = 0;
    virtual void RegisterPlatformPlugins() = 0;
    virtual std::unique_ptr<BridgeChannel> CreateChannel(const std::string &name) = 0;
    virtual void ReloadSystemFonts() = 0;
    // The engine's own handling of a top-level window message, when it takes it.
    virtual std::optional<LRESULT> HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam,
                                                            LPARAM lparam) = 0;
};

using HostEngineFactory =
    std::function<std::unique_ptr<HostEngine>(const EngineProject &, int width, int height)>;

// The engine the executable is linked with.
std::unique_ptr<HostEngine> CreateHostEngine(const EngineProject &project, int width, int height);

} // namespace marvik::win32
