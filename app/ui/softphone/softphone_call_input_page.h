#pragma once

#include "core/widgets/page.h"

class SoftphoneCallInfo;
class SoftphoneCallButton;

// The incoming-call screen: who calls, and reject or accept.
class SoftphoneCallInputPage : public Page {
    Q_OBJECT
public:
    explicit SoftphoneCallInputPage(QWidget *parent = nullptr);

    // Pushes a new incoming-call screen; nullptr without a navigator.
    static SoftphoneCallInputPage *open();

    SoftphoneCallInfo *info() const { return m_info; }

private:
    void reject();
    void accept();

    SoftphoneCallInfo *m_info;
    SoftphoneCallButton *m_reject;
    SoftphoneCallButton *m_accept;
};
