#pragma once

#include "core/widgets/page.h"

class SoftphoneCallInfo;
class SoftphoneCallButton;

// The calling screen: dialling, then the running clock; microphone and hang-up.
class SoftphoneCallingPage : public Page {
    Q_OBJECT
public:
    explicit SoftphoneCallingPage(QWidget *parent = nullptr);

    static SoftphoneCallingPage *open();

    SoftphoneCallInfo *info() const { return m_info; }

    static QString micImage(bool muted);
    // The side of the two control pictures: (window width - 120) / 4.
    static int controlSide();

private:
    SoftphoneCallInfo *m_info;
    SoftphoneCallButton *m_mic;
    SoftphoneCallButton *m_hangup;
};
