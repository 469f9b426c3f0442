#pragma once

// The engine of the cross-built tests: its view is a plain child window and its channels record
// what the host sends and let a test call the host as the application would. As the engine of
// the test host program it writes its records to the file named by MARVIK_TEST_HOST_RECORD
// (see win32_test_support.h), and MARVIK_TEST_HOST_MODE=noview makes it fail to make its view.

#include "runner/win32/host_engine.h"

#include <optional>
#include <string>
#include <vector>

namespace w32test {

class TestEngine;

class TestChannel : public marvik::win32::BridgeChannel {
public:
    TestChannel(TestEngine *engine, std::string name);
    ~TestChannel() override;

    void SetMethodCallHandler(marvik::win32::BridgeHandler handler) override {
        handler_ = std::move(handler);
    }
    void InvokeMethod(const std::string &method, const std::string &argument) override;

    // Calls the host's handler as the application would: the reply text, or nothing when the
    // host sent none.
    std::optional<std::string> Call(const std::string &method);
    bool HasHandler() const { return bool(handler_); }
    const std::string &Name() const { return name_; }

private:
    TestEngine *engine_;
    std::string name_;
    marvik::win32::BridgeHandler handler_;
};

class TestEngine : public marvik::win32::HostEngine {
public:
    TestEngine(const marvik::win32::EngineProject &project, int width, int height, bool withView);
    ~TestEngine() override;

    HWND View() const override { return view_; }
    void RegisterPlatformPlugins() override { ++pluginRegistrations; }
    std::unique_ptr<marvik::win32::BridgeChannel> CreateChannel(const std::string &name) override;
    void ReloadSystemFonts() override { ++fontReloads; }
    std::optional<LRESULT> HandleTopLevelWindowProc(HWND, UINT, WPARAM, LPARAM) override {
        return std::nullopt;
    }

    // The channel that carries the host's handler, when there is one.
    TestChannel *HandlerChannel() const;
    void Record(const std::string &name, const std::string &bytes);

    std::vector<TestChannel *> channels;
    std::vector<std::pair<std::string, std::string>> invoked;
    int pluginRegistrations = 0;
    int fontReloads = 0;

private:
    HWND view_ = nullptr;
    std::wstring recordPath_;
};

} // namespace w32test
