#pragma once

#include "core/page.h"

class SoftphoneCallButton;
class SoftphoneCallInfo;

// Reached only through its route: the running clock and the dial controller's call information;
// its hang-up control only closes the screen.
class SoftphoneCallingPageForAndroid : public Page {
    Q_OBJECT
public:
    explicit SoftphoneCallingPageForAndroid(QWidget *parent = nullptr);

    // Builds the screen shared with the iOS variant into page: black, the clock and DialController's
    // call information, and the hang-up control (returned; its action is the caller's).
    static SoftphoneCallButton *build(Page *page);
};
