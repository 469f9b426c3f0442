/*
 * Provides the test engine and the factory function through which a host program obtains it.
 * Channels enter themselves in the engine's list and leave it on destruction, so a channel must be
 * destroyed before its engine. Calls from the host are stored in memory and, if a record file is
 * named in the environment, appended there; Call() goes the other way and runs the host's handler
 * directly.
 */
#include "test_engine.h"

#include <algorithm>

namespace w32test {

namespace {

class TestResult : public marvik::win32::BridgeResult {
public:
    explicit TestResult(std::optional<std::string> *reply) : reply_(reply) {}
    void Success(const std::string &text) override { *reply_ = text; }

private:
    std::optional<std::string> *reply_;
};

std::wstring Environment(const wchar_t *name) {
    wchar_t value[32768] = {};
    const DWORD n = GetEnvironmentVariableW(name, value, 32768);
    // 0 means unset or empty, and a value of the buffer size or more means that it did not fit;
    // both count as no value.
    return n > 0 && n < 32768 ? std::wstring(value, n) : std::wstring();
}

} // namespace

TestChannel::TestChannel(TestEngine *engine, std::string name) : engine_(engine), name_(std::move(name)) {
    engine_->channels.push_back(this);
}

TestChannel::~TestChannel() {
    auto &all = engine_->channels;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void TestChannel::InvokeMethod(const std::string &method, const std::string &argument) {
    engine_->invoked.emplace_back(method, argument);
    engine_->Record(method, argument);
}

std::optional<std::string> TestChannel::Call(const std::string &method) {
    // The result object points at this local, so a handler has to reply before it returns.
    std::optional<std::string> reply;
    if (handler_)
        handler_(marvik::win32::BridgeCall{method}, std::make_unique<TestResult>(&reply));
    return reply;
}

TestEngine::TestEngine(const marvik::win32::EngineProject &project, int width, int height, bool withView)
    : recordPath_(Environment(L"MARVIK_TEST_HOST_RECORD")) {
    // The view starts under the message-only parent and stays off the screen until the host gives
    // it another one.
    if (withView)
        view_ = CreateWindowExW(0, L"STATIC", L"view", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    Record("arguments", std::to_string(project.entrypointArguments.size()));
    for (const std::string &argument : project.entrypointArguments)
        Record("argument", argument);
}

TestEngine::~TestEngine() {
    if (view_)
        DestroyWindow(view_);
}

std::unique_ptr<marvik::win32::BridgeChannel> TestEngine::CreateChannel(const std::string &name) {
    return std::make_unique<TestChannel>(this, name);
}

TestChannel *TestEngine::HandlerChannel() const {
    for (TestChannel *channel : channels)
        if (channel->HasHandler())
            return channel;
    return nullptr;
}

void TestEngine::Record(const std::string &name, const std::string &bytes) {
    if (recordPath_.empty())
        return;
    HANDLE file = CreateFileW(recordPath_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // The byte count lets a reader take values that contain tabs or newlines: "a", newline, "b" is
    // written with length 3.
    const std::string line = name + '\t' + std::to_string(bytes.size()) + '\t' + bytes + '\n';
    DWORD written = 0;
    WriteFile(file, line.data(), DWORD(line.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace w32test

std::unique_ptr<marvik::win32::HostEngine> marvik::win32::CreateHostEngine(const EngineProject &project,
                                                                           int width, int height) {
    // With no buffer the call returns 0 only when the variable is not set, so any value turns the
    // view off.
    const bool withView = GetEnvironmentVariableW(L"MARVIK_TEST_HOST_MODE", nullptr, 0) == 0;
    return std::make_unique<w32test::TestEngine>(project, width, height, withView);
}
