/*
 * Puts the process-wide settings, preference store, reply UI and screen hooks in place before a
 * message screen opens, and takes the store, reply UI and hooks away again afterwards. The hooks
 * write into the fixture's own members, so a test reads there what a screen asked for.
 * openConversation opens the screen through its own entry point and then overwrites its rows.
 */
#include "message_screen_fixture.h"

#include "core/widgets/design_units.h"
#include "ui/message/message_detail_controller.h"
#include "util/app_settings.h"

#include <QCoreApplication>
#include <QTest>

MessageScreenFixture::MessageScreenFixture() {
    DesignUnits::update(QSize(324, 720));
    AppSettings settings;
    settings.apiBaseUrl = QStringLiteral("https://127.0.0.1:1");
    AppSettings::setCurrent(settings);
    prefs = std::make_unique<Preference>(dir.filePath(QStringLiteral("prefs.ini")));
    Preference::setInstance(prefs.get());
    prefs->setAuthToken(QStringLiteral("Bearer t"));
    replyScope = std::make_unique<Scoped<ApiReplyUi>>(&replyUi);
    HomeServices home;
    home.makeCall = [this](const QString &n) { calls << n; };
    home.getUnreadCount = [this] { ++unreadAsked; };
    homeHooks = std::make_unique<Scoped<HomeServices>>(std::move(home));
    MessageServices message;
    message.openSelectReceiver = [this](const QVariantMap &a) { selectReceivers << a; };
    message.showReserveReceiver = [this](const QVariantMap &a) { receiverViews << a; };
    message.reloadMessageListNow = [this] { ++toFirstPage; };
    messageHooks = std::make_unique<Scoped<MessageServices>>(std::move(message));
    QVERIFY(QTest::qWaitForWindowExposed(navigator.get()));
}

MessageScreenFixture::~MessageScreenFixture() {
    navigator->popUntilFirst();
    // navigator is a reference into screens, so it dangles from here on and nothing below may use
    // it.
    screens.reset();
    messageHooks.reset();
    homeHooks.reset();
    replyScope.reset();
    // prefs is destroyed after this body, so the global pointer is cleared while the store still
    // exists.
    Preference::setInstance(nullptr);
}

MessageDetail *MessageScreenFixture::openConversation(const QList<marvik::data::MessageData> &rows) {
    MessageDetail::open({{QStringLiteral("opponentNumber"), QStringLiteral("01011112222")}});
    auto *screen = qobject_cast<MessageDetail *>(navigator->topPage());
    // Null when something other than the conversation ended up on top; callers check before use.
    if (!screen)
        return nullptr;
    // What opening the screen queued runs first, so it cannot act on the rows put in next; the
    // second pass lets the view take them up.
    QCoreApplication::processEvents();
    screen->controller()->messageList.rows.update(
        [&](QList<marvik::data::MessageData> &list) { list = rows; });
    QCoreApplication::processEvents();
    return screen;
}
