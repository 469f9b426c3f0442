/*
 * Fills a page with call details over a single centred button. build() creates the widgets, shows
 * the current values and keeps them current through listeners, then returns the button so that the
 * constructor decides what a click does. The clock comes from the call engine and the other
 * details from the dial controller.
 */
#include "ui/softphone/softphone_calling_page_for_android.h"

#include "controller/softphone/dial_controller.h"
#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "core/navigator.h"
#include "ui/softphone/softphone_call_button.h"
#include "ui/softphone/softphone_call_info.h"
#include "ui/softphone/softphone_calling_page.h"
#include "util/navigation_service.h"

#include <QGuiApplication>
#include <QVBoxLayout>

SoftphoneCallButton *SoftphoneCallingPageForAndroid::build(Page *page) {
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::black);
    page->setPalette(palette);
    page->setAutoFillBackground(true);
    // The widgets belong to the page and no field keeps them; the listeners below capture info
    // directly, and are registered on the page that owns it.
    auto *info = new SoftphoneCallInfo(page);
    // Uses the calling page's controlSide(), so the button has the same picture size on both
    // screens.
    auto *hangup =
        new SoftphoneCallButton(QStringLiteral("assets/icons/darkmode/softphone_hangup.png"),
                                QStringLiteral("통화종료"), SoftphoneCallingPage::controlSide(), page);
    hangup->setObjectName(QStringLiteral("hangupButton"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(info, 1);
    layout->addWidget(hangup, 0, Qt::AlignHCenter);
    layout->addSpacing(60);

    SoftphoneController *engine = Get::put<SoftphoneController>();
    DialController *dial = Get::put<DialController>();
    // The engine's clock text is shown as it is, connected or not; there is no separate dialling
    // text here.
    info->setStatus(engine->elapsed());
    info->setPictureUrl(dial->imageUrl());
    info->setNumber(dial->number());
    // The dial controller's name is used without nameLine(), so an empty name hides the line
    // instead of showing the text for an unknown caller.
    info->setName(dial->name());
    info->setNickname(dial->infoLine1());
    info->setExtraLine(dial->infoLine2());
    // Listening starts after the first values are set, and each listener updates just its own
    // line.
    engine->elapsed.listen(page, [info](const QString &text) { info->setStatus(text); });
    dial->imageUrl.listen(page, [info](const QString &url) { info->setPictureUrl(url); });
    dial->number.listen(page, [info](const QString &number) { info->setNumber(number); });
    dial->name.listen(page, [info](const QString &text) { info->setName(text); });
    dial->infoLine1.listen(page, [info](const QString &text) { info->setNickname(text); });
    dial->infoLine2.listen(page, [info](const QString &text) { info->setExtraLine(text); });
    return hangup;
}

SoftphoneCallingPageForAndroid::SoftphoneCallingPageForAndroid(QWidget *parent) : Page(parent) {
    setObjectName(QStringLiteral("softphoneCallingPageForAndroid"));
    SoftphoneCallButton *hangup = build(this);
    connect(hangup, &QAbstractButton::clicked, this, [this] {
        Navigator *navigator = NavigationService::instance().navigatorKey();
        // pop() is told no page, so this check keeps a click from closing a different page that is
        // on top.
        if (navigator && navigator->topPage() == this)
            navigator->pop();
    });
    // Watches the application's life cycle while shown, and ignores it.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState) {});
}
