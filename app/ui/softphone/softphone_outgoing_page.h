#pragma once

#include "core/page.h"

class SoftphoneCallInfo;
class SoftphoneCallButton;

// Reached only through its route: the dialling screen whose hang-up control shows while the
// engine's hangupButtonVisible is set. Back is refused.
class SoftphoneOutgoingPage : public Page {
    Q_OBJECT
public:
    explicit SoftphoneOutgoingPage(QWidget *parent = nullptr);

private:
    SoftphoneCallInfo *m_info;
    SoftphoneCallButton *m_hangup;
};
