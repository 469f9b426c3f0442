/*
 * Shows an outgoing call on black, with the call information above the hang-up control. The
 * constructor does all the work: it builds the layout, fills it from the SoftphoneController's
 * present values, then subscribes to those values. Taps go the other way, from the control to the
 * controller's hangup().
 */
#include "ui/softphone/softphone_outgoing_page.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "ui/dialog/close_actions.h"
#include "ui/softphone/softphone_call_button.h"
#include "ui/softphone/softphone_call_info.h"
#include "ui/softphone/softphone_calling_page.h"

#include <QVBoxLayout>

SoftphoneOutgoingPage::SoftphoneOutgoingPage(QWidget *parent)
    : Page(parent), m_info(new SoftphoneCallInfo(this)),
      m_hangup(new SoftphoneCallButton(QStringLiteral("assets/icons/lightmode/softphone_hangup.png"),
                                       QStringLiteral("통화종료"), SoftphoneCallingPage::controlSide(),
                                       this)) {
    setObjectName(QStringLiteral("softphoneOutgoingPage"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    setBackHandler(&refuseBack);
    m_hangup->setObjectName(QStringLiteral("hangupButton"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the spare height to the call information, which holds the hang-up control 60
    // pixels above the bottom edge.
    layout->addWidget(m_info, 1);
    layout->addWidget(m_hangup, 0, Qt::AlignHCenter);
    layout->addSpacing(60);

    SoftphoneController *engine = Get::put<SoftphoneController>();
    connect(m_hangup, &QAbstractButton::clicked, this, [engine] { engine->hangup(); });
    // The argument is ignored and both values are read afresh, so one lambda serves the bool and
    // the text listener alike.
    auto showStatus = [this, engine](const auto &) {
        m_info->setStatus(engine->callConnected() ? engine->elapsed() : QStringLiteral("전화 발신중입니다"));
    };
    auto showName = [this, engine](const auto &) {
        m_info->setName(SoftphoneCallInfo::nameLine(engine->callerName(), engine->callerContactSeq() >= 1));
    };
    // The 0 is a dummy argument; this first fill shows a state that was reached before the page
    // existed.
    showStatus(0);
    showName(0);
    m_info->setPictureUrl(engine->callerPictureUrl());
    m_info->setNumber(engine->remoteNumber());
    m_hangup->setVisible(engine->hangupButtonVisible());
    engine->callConnected.listen(this, showStatus);
    engine->elapsed.listen(this, showStatus);
    engine->callerName.listen(this, showName);
    engine->callerContactSeq.listen(this, showName);
    engine->remoteNumber.listen(this, [this](const QString &number) { m_info->setNumber(number); });
    engine->hangupButtonVisible.listen(this, [this](bool visible) { m_hangup->setVisible(visible); });
}
