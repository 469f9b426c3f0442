#pragma once

#include "core/widgets/navigator.h"

#include <QStringList>
#include <QWidget>

namespace marvik::platform {
class WindowControl;
class MethodChannel;
} // namespace marvik::platform

// The root screen: design-unit scaling, the root navigator with the first screen.
class Main : public QWidget {
    Q_OBJECT
public:
    explicit Main(QWidget *parent = nullptr);
    ~Main() override;

    // The root navigator, its child, which the navigation service holds.
    Navigator *navigator() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// The single command-line argument: noted on the console without its value.
void checkParam(const QString &param);

// Start-up of the module: prepares the window through windowControl and, when it is ready,
// shows it and builds the root screen inside windowControl.window(). Returns at once.
void startApp(marvik::platform::WindowControl &windowControl, marvik::platform::MethodChannel *channel,
              const QStringList &arguments);

// The root screen once started (nullptr before the window is ready).
Main *rootScreen();
