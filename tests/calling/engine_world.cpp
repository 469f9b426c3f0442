/*
 * Builds a calling engine with the real SIP adapter, surrounds it with doubles and lets tests
 * operate it through its screens. build() must run before anything else: it sets the process-wide
 * settings, preference store and navigator and then registers the engine that signIn() uses. The
 * remaining methods look up widgets by object name on whichever page is on top, so their results
 * follow the screen shown at that moment.
 */
#include "engine_world.h"
#include "doubles/desktop_notifier_double.h"
#include "doubles/process_launcher_double.h"

#include "core/get.h"
#include "core/widgets/page.h"
#include "ui/custom/custom_text.h"
#include "ui/softphone/softphone_call_button.h"
#include "util/app_settings.h"
#include "util/widgets/navigation_service.h"

#include <QTest>

namespace {

// Leaves every request unanswered, callbacks included, so calls run without contact data or unread
// counts.
class NoServer : public SoftphoneServer {
public:
    void callCheckWebRTC(const QString &, QObject *, ContactResult) override {}
    void sendLog(const QString &, const QString &, const QString &) override {}
    void getUnreadCount(QObject *, UnreadEnded) override {}
    void reloadMessageList() override {}
};

} // namespace

// The settings come first, so that everything created after them finds them in place.
void EngineWorld::build(const QString &caPath, bool sipTrace, bool qtPlayers) {
    AppSettings settings;
    settings.serviceWebUrl = QStringLiteral("https://web.marvik.test");
    settings.softphoneServerHost = QStringLiteral("softphone.marvik.test");
    settings.stunHosts = {};
    settings.mediaTestSource = true;
    settings.iceGatherTimeoutMs = 1500;
    // With no STUN hosts and loopback as the only local address, media stays on this machine.
    settings.iceLocalAddresses = {QStringLiteral("127.0.0.1")};
    settings.extraCaFile = caPath;
    settings.sipTrace = sipTrace;
    AppSettings::setCurrent(settings);
    dir = std::make_unique<QTemporaryDir>();
    preference = std::make_unique<Preference>(dir->filePath(QStringLiteral("prefs.ini")));
    // Only a plain pointer is handed over; this struct keeps the store alive.
    Preference::setInstance(preference.get());
    preference->setUserId(QStringLiteral("teacher"));
    preference->setCurrentUserLine(QStringLiteral("0212345678"));
    navigator = std::make_unique<Navigator>();
    navigator->resize(324, 720);
    NavigationService::instance().setNavigator(navigator.get());
    // A bare page at the bottom gives topPage() a page to return before any call screen opens.
    auto *first = new Page;
    first->setObjectName(QStringLiteral("firstPage"));
    navigator->push(first);
    navigator->show();

    SoftphoneServices services;
    auto agent = std::make_unique<SipUserAgentAdapter>(SipUserAgentAdapter::standardMedia());
    // Taken before the move below; the engine's services own the adapter from then on.
    adapter = agent.get();
    services.agent = std::move(agent);
    services.server = std::make_unique<NoServer>();
    services.players = qtPlayers ? SoftphoneServices::standardPlayers() : players.factory();
    services.notifier =
        std::make_unique<marvik::platform::DesktopNotifierDouble>(SoftphoneServices::noticeAppId());
    services.launcher = std::make_unique<marvik::platform::ProcessLauncherDouble>();
    services.neighbours = std::make_unique<SoftphoneNeighbours>();
    engine = Get::put<SoftphoneController>(std::make_unique<SoftphoneController>(std::move(services)));
}

void EngineWorld::signIn(const QString &number, const QString &password, const QUrl &wss,
                         const QString &domain) {
    engine->initSoftphone({{QStringLiteral("softphone_number"), number},
                           {QStringLiteral("softphone_password"), password},
                           {QStringLiteral("wss_url"), wss.toString()},
                           {QStringLiteral("sip_uri"), domain}});
}

QString EngineWorld::topPage() const {
    return navigator->topPage()->objectName();
}

// Empty when the top page has no such label, for example on the first page. number() does the
// same.
QString EngineWorld::status() const {
    auto *text = navigator->topPage()->findChild<CustomText *>(QStringLiteral("callStatus"));
    return text ? text->text() : QString();
}

QString EngineWorld::number() const {
    auto *text = navigator->topPage()->findChild<CustomText *>(QStringLiteral("callNumber"));
    return text ? text->text() : QString();
}

// Does nothing if the top page has no button of that name, so a test must check the effect of the
// click.
void EngineWorld::click(const QString &button) {
    if (auto *b = navigator->topPage()->findChild<SoftphoneCallButton *>(button))
        QTest::mouseClick(b, Qt::LeftButton);
}
