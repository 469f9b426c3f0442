/*
 * Shows a ringing call and passes the answer to the call engine. The constructor builds the
 * layout, connects the buttons, copies the engine's caller values into the info part and then
 * listens for changes, so details that arrive late still appear. accept() only tells the engine,
 * while reject() hangs up and also closes the page if it is still on top.
 */
#include "ui/softphone/softphone_call_input_page.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/common/stateful_window.h"
#include "ui/custom/focus_when_shown.h"
#include "ui/dialog/close_actions.h"
#include "ui/softphone/softphone_call_button.h"
#include "ui/softphone/softphone_call_info.h"
#include "util/widgets/navigation_service.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

SoftphoneCallInputPage *SoftphoneCallInputPage::open() {
    return pushPage<SoftphoneCallInputPage>();
}

// m_info is made without a parent because the scroll area takes ownership of it in setWidget().
SoftphoneCallInputPage::SoftphoneCallInputPage(QWidget *parent)
    : Page(parent), m_info(new SoftphoneCallInfo),
      m_reject(new SoftphoneCallButton(QStringLiteral("assets/icons/softphone_call_reject.png"),
                                       QStringLiteral("끊기"), DesignUnits::w(72), this)),
      m_accept(new SoftphoneCallButton(QStringLiteral("assets/icons/softphone_call_accept.png"),
                                       QStringLiteral("받기"), DesignUnits::w(72), this)) {
    setObjectName(QStringLiteral("softphoneCallInputPage"));
    // Escape never takes the call's controls away while it rings; the engine closes the screen.
    setBackHandler(&refuseBack);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("callInputScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The info part fills the viewport's width and scrolls only vertically, when the window is too
    // low for it.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area and its viewport paint no background of their own, so the page's black shows
    // behind the white text.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    scroll->setWidget(m_info);

    m_reject->setObjectName(QStringLiteral("rejectButton"));
    m_accept->setObjectName(QStringLiteral("acceptButton"));
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(DesignUnits::w(40), DesignUnits::h(16), DesignUnits::w(40), DesignUnits::h(40));
    bar->addWidget(m_reject);
    bar->addStretch(1);
    bar->addWidget(m_accept);

    auto *screen = new QWidget;
    screen->setObjectName(QStringLiteral("callInputScreen"));
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The button bar lies outside the scroll area, so reject and accept stay in view however far
    // the details are scrolled.
    layout->addWidget(scroll, 1);
    layout->addLayout(bar);
    StatefulWindow::wrap(this, screen);
    // The keyboard is the call's while it shows: nothing typed reaches a page under it.
    setFocusPolicy(Qt::StrongFocus);
    focusWhenShown(this);

    connect(m_reject, &QAbstractButton::clicked, this, &SoftphoneCallInputPage::reject);
    connect(m_accept, &QAbstractButton::clicked, this, &SoftphoneCallInputPage::accept);

    m_info->setStatus(QStringLiteral("전화가 왔습니다."));
    // The engine opened this screen; it is looked up, never created.
    SoftphoneController *engine = Get::existing<SoftphoneController>();
    // Without an engine the page keeps its status text and empty details. The buttons are already
    // connected, so reject() can still close it.
    if (!engine)
        return;
    // Takes any argument type because it listens to both the name and the contact number, and
    // ignores the argument because the line depends on both. A contact number of 0 means no
    // contact.
    auto showName = [this, engine](const auto &) {
        m_info->setName(SoftphoneCallInfo::nameLine(engine->callerName(), engine->callerContactSeq() != 0));
    };
    m_info->setPictureUrl(engine->callerPictureUrl());
    m_info->setNumber(engine->remoteNumber());
    m_info->setNickname(engine->callerNickname());
    // The 0 is a dummy argument; this call fills the line before the first change arrives.
    showName(0);
    engine->callerPictureUrl.listen(this, [this](const QString &url) { m_info->setPictureUrl(url); });
    engine->remoteNumber.listen(this, [this](const QString &number) { m_info->setNumber(number); });
    engine->callerNickname.listen(this, [this](const QString &nickname) { m_info->setNickname(nickname); });
    engine->callerName.listen(this, showName);
    engine->callerContactSeq.listen(this, showName);
}

void SoftphoneCallInputPage::reject() {
    // hangup() may close and destroy this page, so the pointer is checked before the page is used
    // again.
    const QPointer<SoftphoneCallInputPage> self(this);
    if (SoftphoneController *engine = Get::existing<SoftphoneController>())
        engine->hangup();
    Navigator *navigator = NavigationService::instance().navigatorKey();
    // If the engine has already removed the page, or another lies over it, topPage() differs and
    // nothing more is popped. The depth check keeps the last page from being popped.
    if (self && navigator && navigator->topPage() == self && navigator->depth() > 1)
        navigator->pop();
}

void SoftphoneCallInputPage::accept() {
    if (SoftphoneController *engine = Get::existing<SoftphoneController>())
        engine->handleAccept();
}
