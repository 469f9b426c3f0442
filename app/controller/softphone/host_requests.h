#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace marvik::platform {
class MethodChannel;
class MethodResult;
class WindowControl;
struct MethodCall;
} // namespace marvik::platform

// The engine's side of the window and of the host channel "diviradivAzaraza": the window raise it
// asks for, and the host's calls it answers ("SetCalling" accepted and ignored, any other refused).
class HostRequests : public QObject {
    Q_OBJECT
public:
    // Both are looked up at each use: the window and the channel come with the start-up.
    HostRequests(std::function<marvik::platform::WindowControl *()> window,
                 std::function<marvik::platform::MethodChannel *()> channel, QObject *parent = nullptr);

    // The window is focused, then "SetNewMsg" is sent and forgotten: the host never answers it.
    void raiseWindow() const;
    // From now on the host's calls reach methodHandler.
    void takeCalls() const;
    static void methodHandler(const marvik::platform::MethodCall &call,
                              std::unique_ptr<marvik::platform::MethodResult> result);

private:
    std::function<marvik::platform::WindowControl *()> m_window;
    std::function<marvik::platform::MethodChannel *()> m_channel;
};
