#pragma once

#include "core/widgets/navigator.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace marvik::platform {
class WindowControl;
class MethodChannel;
} // namespace marvik::platform

class MainState;

// The root screen: design-unit scaling, the root navigator with the first screen.
class Main : public QWidget {
    Q_OBJECT
public:
    explicit Main(QWidget *parent = nullptr);
    ~Main() override;

    Navigator *navigator() const { return m_navigator; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Navigator *m_navigator;
    MainState *m_state;
};

// Observes the application life cycle while the root screen exists; takes no action.
class MainState : public QObject {
    Q_OBJECT
public:
    explicit MainState(QObject *parent);
};

// The start-up registrations, run once before the first screen is built. Later features add
// their controllers here, in this order: the window and tray controller (at once), the dial
// controller and the calling engine (first use), SystemController (first use), the common
// search controller (at once).
class InitBinding {
public:
    static void dependencies();
};

// The single command-line argument: noted on the console without its value.
void checkParam(const QString &param);

// Start-up of the module: prepares the window through windowControl and, when it is ready,
// shows it and builds the root screen inside windowControl.window(). Returns at once.
void startApp(marvik::platform::WindowControl &windowControl, marvik::platform::MethodChannel *channel,
              const QStringList &arguments);

// The root screen once started (nullptr before the window is ready).
Main *rootScreen();
// The window control and bridge channel the module was started with.
marvik::platform::WindowControl *appWindowControl();
marvik::platform::MethodChannel *appBridgeChannel();
