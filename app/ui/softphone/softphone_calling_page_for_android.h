#pragma once

#include "core/page.h"

class SoftphoneCallInfo;

// Reached only through its route: the running clock and the dial controller's call information;
// its hang-up control only closes the screen.
class SoftphoneCallingPageForAndroid : public Page {
    Q_OBJECT
public:
    explicit SoftphoneCallingPageForAndroid(QWidget *parent = nullptr);

    // Fills info from the engine's clock and DialController (shared with the iOS variant).
    static void bindCallInfo(SoftphoneCallInfo *info, QObject *context);
};
