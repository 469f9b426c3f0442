/*
 * Raises the window, signals the host and answers the host's calls. An unset getter, or one that
 * returns null, skips its own step alone: without a window SetNewMsg is still sent.
 */
#include "controller/softphone/host_requests.h"

#include "platform/method_channel.h"
#include "platform/window_control.h"

HostRequests::HostRequests(std::function<marvik::platform::WindowControl *()> window,
                           std::function<marvik::platform::MethodChannel *()> channel, QObject *parent)
    : QObject(parent), m_window(std::move(window)), m_channel(std::move(channel)) {}

void HostRequests::raiseWindow() const {
    if (m_window) {
        if (marvik::platform::WindowControl *window = m_window())
            window->focus();
    }
    if (m_channel) {
        if (const marvik::platform::MethodChannel *channel = m_channel())
            channel->invokeMethod(QStringLiteral("SetNewMsg"));
    }
}

// Without a channel at this moment no handler is set, so call it once the channel exists.
void HostRequests::takeCalls() const {
    if (m_channel) {
        // The handler is static, so the channel keeps no pointer to this object.
        if (marvik::platform::MethodChannel *channel = m_channel())
            channel->setMethodCallHandler(&HostRequests::methodHandler);
    }
}

void HostRequests::methodHandler(const marvik::platform::MethodCall &call,
                                 std::unique_ptr<marvik::platform::MethodResult> result) {
    // Both branches complete the result, so the host always gets a reply.
    if (call.method == QLatin1String("SetCalling"))
        result->success();
    else
        result->error(QStringLiteral("UNAVAILABLE"), QStringLiteral("method not defined"));
}
