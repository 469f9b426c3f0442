#pragma once

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "main.h"
#include "platform/window_control.h"
#include "ui/mainpage/home.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

// The program started through its own start-up in a window of its own, against the service and
// Kamailio a LoopbackService set up before: signed in, on the home screen, its engine registered.
// Leaving the scope stops the engine and removes every controller before the window goes.
class SignedInApp {
public:
    ~SignedInApp();

    // Empty when the home screen showed and, when asked, the engine registered, each within
    // timeoutMs; otherwise what did not happen.
    QString start(bool waitForRegistration = true, int timeoutMs = 15000);

    QWidget window;
    marvik::platform::QtWindowControl control{&window};
    QPointer<SoftphoneController> engine;
};
