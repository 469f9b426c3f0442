/*
 * Shows an outgoing or running call with its microphone and hang-up controls. The number and
 * picture come from the dial controller; the name, nickname, connection, clock and mute state come
 * from the call engine. The constructor shows the current values first and then listens to each
 * source, so the page is right whether it opens before or during the connection. The buttons only
 * send requests to the engine and never change the page themselves.
 */
#include "ui/softphone/softphone_calling_page.h"

#include "controller/softphone/dial_controller.h"
#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "ui/common/stateful_window.h"
#include "ui/custom/focus_when_shown.h"
#include "ui/dialog/close_actions.h"
#include "ui/softphone/softphone_call_button.h"
#include "ui/softphone/softphone_call_info.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// The picture shows the present state and not what a click would do: false gives
// assets/icons/lightmode/softphone_mic_on.png.
QString SoftphoneCallingPage::micImage(bool muted) {
    return QStringLiteral("assets/icons/lightmode/") +
           (muted ? QStringLiteral("softphone_mic_off") : QStringLiteral("softphone_mic_on")) +
           QStringLiteral(".png");
}

int SoftphoneCallingPage::controlSide() {
    const double windowWidth = DesignUnits::widthFactor() * DesignUnits::designWidth;
    // The fraction is dropped: a width of 375 gives 63.75, so 63. At 120 or less the result would
    // be zero or negative, and max() keeps the side at 1.
    return std::max(1, int((windowWidth - 120) / 4));
}

SoftphoneCallingPage *SoftphoneCallingPage::open() {
    return pushPage<SoftphoneCallingPage>();
}

SoftphoneCallingPage::SoftphoneCallingPage(QWidget *parent)
    : Page(parent), m_info(new SoftphoneCallInfo(this)),
      m_mic(new SoftphoneCallButton(micImage(false), QStringLiteral("마이크"), controlSide(), this)),
      m_hangup(new SoftphoneCallButton(QStringLiteral("assets/icons/darkmode/softphone_hangup.png"),
                                       QStringLiteral("통화종료"), controlSide(), this)) {
    // Escape never takes the call's controls away; the engine closes the screen when the call ends.
    setBackHandler(&refuseBack);
    setObjectName(QStringLiteral("softphoneCallingPage"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, VCColor::darkModeBg());
    setPalette(palette);
    setAutoFillBackground(true);

    m_mic->setObjectName(QStringLiteral("micButton"));
    m_hangup->setObjectName(QStringLiteral("hangupButton"));
    auto *controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, DesignUnits::h(60));
    controls->setSpacing(DesignUnits::w(50));
    // Equal stretches on both sides keep the pair of buttons centred at any width.
    controls->addStretch(1);
    controls->addWidget(m_mic);
    controls->addWidget(m_hangup);
    controls->addStretch(1);

    auto *screen = new QWidget;
    screen->setObjectName(QStringLiteral("callingScreen"));
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The info part takes all spare height, which holds the controls at the bottom.
    layout->addWidget(m_info, 1);
    layout->addLayout(controls);
    StatefulWindow::wrap(this, screen);
    // The keyboard is the call's while it shows: nothing typed reaches a page under it.
    setFocusPolicy(Qt::StrongFocus);
    focusWhenShown(this);

    // put() and not existing(): this page needs both controllers and uses them below without a
    // null check.
    SoftphoneController *engine = Get::put<SoftphoneController>();
    DialController *dial = Get::put<DialController>();
    // The click does not touch the picture; that follows from the micMuted listener, so it shows
    // what the engine really did.
    connect(m_mic, &QAbstractButton::clicked, this, [engine] { engine->toggleMic(); });
    connect(m_hangup, &QAbstractButton::clicked, this, [engine] { engine->hangup(); });

    // Listens to both the connection flag and the clock, so it reads the engine instead of its
    // argument. A clock change before the connection still leaves the dialling text in place.
    auto showStatus = [this, engine](const auto &) {
        m_info->setStatus(engine->callConnected() ? engine->elapsed() : QStringLiteral("전화 발신중입니다"));
    };
    auto showName = [this, engine](const auto &) {
        m_info->setName(SoftphoneCallInfo::nameLine(engine->callerName(), engine->callerContactSeq() != 0));
    };
    showStatus(0);
    showName(0);
    m_info->setPictureUrl(dial->imageUrl());
    m_info->setNumber(dial->number());
    m_info->setNickname(engine->callerNickname());
    // The button was built with the unmuted picture, so a call that is already muted needs it
    // replaced here.
    m_mic->setImage(micImage(engine->micMuted()));
    engine->callConnected.listen(this, showStatus);
    engine->elapsed.listen(this, showStatus);
    engine->callerName.listen(this, showName);
    engine->callerContactSeq.listen(this, showName);
    engine->callerNickname.listen(this, [this](const QString &nickname) { m_info->setNickname(nickname); });
    engine->micMuted.listen(this, [this](bool muted) { m_mic->setImage(micImage(muted)); });
    dial->imageUrl.listen(this, [this](const QString &url) { m_info->setPictureUrl(url); });
    dial->number.listen(this, [this](const QString &number) { m_info->setNumber(number); });
}
