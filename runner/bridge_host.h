#pragma once

#include "platform/method_channel.h"

#include <QAtomicInt>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class IdleSource;
class QWidget;

// The host's side of "diviradivAzaraza": counts idle minutes (a minute tick adds one, any mouse
// event in the application or, through the idle source, on the desktop resets the count, keys do
// not) and serves the application's calls.
class BridgeHost : public QObject {
    Q_OBJECT
public:
    static constexpr int minuteMs = 60000;

    BridgeHost(QWidget *window, std::unique_ptr<marvik::platform::MethodChannel> channel,
               int tickMs = minuteMs, QObject *parent = nullptr);
    ~BridgeHost() override;

    int idleMinutes() const { return m_idleMinutes.loadRelaxed(); }
    // One minute tick (the timer's; tests call it to step time).
    void addIdleMinute() { m_idleMinutes.fetchAndAddRelaxed(1); }
    // Sends "SetCalling" with the text to the application; any answer is dropped.
    void invokeSetCalling(const QString &text);
    // Brings the window to the front, restoring it when minimised.
    void bringToFront();
    // Mouse use elsewhere on the desktop resets the count too (beside the application's own events).
    void setIdleSource(std::unique_ptr<IdleSource> source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleCall(const marvik::platform::MethodCall &call,
                    std::unique_ptr<marvik::platform::MethodResult> result);

    QPointer<QWidget> m_window;
    std::unique_ptr<marvik::platform::MethodChannel> m_channel;
    QTimer m_tick;
    QAtomicInt m_idleMinutes{0};
    std::unique_ptr<IdleSource> m_idleSource;
};
