/*
 * Builds a softphone controller on doubles, with a real server or real players if setUp() is given
 * them. Settings, clock, preferences and navigator are prepared first and the controller is
 * registered last. Ownership of the doubles moves into the controller's services, while raw
 * pointers stay here for tests to inspect. listen() signs in and passes the start delay;
 * tearDown() clears the globals and drops the pointers.
 */
#include "engine_fixture.h"

#include "controller/screen_hooks.h"
#include "controller/softphone/dial_controller.h"
#include "core/get.h"
#include "util/app_settings.h"

#include <QCoreApplication>

SoftphoneAccount EngineFixture::account() {
    return {{QStringLiteral("uuid"), QStringLiteral("u-1")},
            {QStringLiteral("softphone_number"), QStringLiteral("07070001234")},
            {QStringLiteral("softphone_password"), QStringLiteral("s3cret-Pw")},
            {QStringLiteral("wss_url"), QStringLiteral("wss://sip.example.test:7443/ws")},
            {QStringLiteral("sip_uri"), QStringLiteral("sip.example.test")}};
}

void EngineFixture::setUp(std::unique_ptr<SoftphoneServer> realServer,
                          marvik::platform::AudioPlayerFactory realPlayers) {
    AppSettings settings;
    settings.serviceWebUrl = QStringLiteral("https://web.example.test");
    settings.softphoneServerHost = QStringLiteral("softphone.example.test");
    settings.stunHosts = {QStringLiteral("stun-a.example.test"), QStringLiteral("stun-b.example.test")};
    AppSettings::setCurrent(settings);

    // In place before the controller exists, so that listen() can pass the start delay by
    // advancing the clock instead of waiting.
    clock = std::make_unique<ManualClockScope>();
    dir = std::make_unique<QTemporaryDir>();
    preference = std::make_unique<Preference>(dir->filePath(QStringLiteral("prefs.ini")));
    Preference::setInstance(preference.get());
    preference->setUserId(QStringLiteral("teacher01"));
    preference->setAuthToken(QStringLiteral("Bearer tok-123"));
    preference->setCurrentUserLine(QStringLiteral("01011112222"));

    screens = std::make_unique<NavigatorFixture>(QSize(324, 720), QStringLiteral("firstPage"));
    navigator = screens->navigator.get();
    firstPage = screens->firstPage;
    // The intro and the home screen as named stand-ins; the call screens as the program opens them.
    const auto alone = [this](const QString &name) {
        auto *page = new Page;
        page->setObjectName(name);
        navigator->replaceAll(page);
    };
    // The hooks hold copies of alone, because they are called after setUp() has returned and its
    // locals are gone.
    ScreenHooks::instance().showIntro = [alone] { alone(QStringLiteral("intro")); };
    ScreenHooks::instance().showMessageHome = [alone] { alone(QStringLiteral("home")); };

    // The controller is given the app end; the host end stays with the fixture and notes the name
    // of each call that reaches it.
    auto [host, app] = marvik::platform::MethodChannel::createPair(QStringLiteral("diviradivAzaraza"));
    hostEnd = std::move(host);
    appEnd = std::move(app);
    hostRequests.clear();
    // The host never answers "SetNewMsg".
    hostEnd->setMethodCallHandler(
        [this](const marvik::platform::MethodCall &call, std::unique_ptr<marvik::platform::MethodResult>) {
            hostRequests << call.method;
        });

    // The logs are emptied here and not in tearDown(), so one fixture object can serve many tests.
    // Emptying players.created also makes positions 0 and 1 refer to this setup's players, which
    // ring() and message() rely on.
    window.log.clear();
    neighbourLog.clear();
    players.created.clear();
    SoftphoneServices services;
    auto agent = std::make_unique<ScriptedUserAgent>();
    // Taken before the move below empties agent; the pointer is good only as long as the services
    // keep the object.
    m_agent = agent.get();
    services.agent = std::move(agent);
    if (realServer) {
        // Clears a pointer left by an earlier setUp() that used the recording double.
        server = nullptr;
        services.server = std::move(realServer);
    } else {
        auto recordingServer = std::make_unique<RecordingServer>();
        server = recordingServer.get();
        services.server = std::move(recordingServer);
    }
    // With real players the pool stays empty, so ring() and message() return null.
    services.players = realPlayers ? std::move(realPlayers) : players.factory();
    auto notices =
        std::make_unique<marvik::platform::DesktopNotifierDouble>(SoftphoneServices::noticeAppId());
    notifier = notices.get();
    services.notifier = std::move(notices);
    auto processes = std::make_unique<marvik::platform::ProcessLauncherDouble>();
    launcher = processes.get();
    services.launcher = std::move(processes);
    services.neighbours = std::make_unique<RecordingNeighbours>(&neighbourLog);
    // The window and the channel are passed as getters, looked up at each call: once tearDown()
    // has reset appEnd, the channel getter yields null.
    services.windowControl = [this] { return &window; };
    services.hostChannel = [this] { return appEnd.get(); };
    m_engine = Get::put<SoftphoneController>(std::make_unique<SoftphoneController>(std::move(services)));
}

void EngineFixture::tearDown() {
    screens.reset();
    navigator = nullptr;
    firstPage = nullptr;
    // The global pointer is cleared before the store it refers to is destroyed, and the directory
    // goes after the store whose file it holds.
    Preference::setInstance(nullptr);
    preference.reset();
    dir.reset();
    clock.reset();
    hostEnd.reset();
    appEnd.reset();
    m_engine = nullptr;
    m_agent = nullptr;
    AppSettings::setCurrent(AppSettings());
}

void EngineFixture::listen() {
    m_engine->initSoftphone(account());
    clock->clock.advance(200);
    // Drops what signing in logged, so a test sees only the agent calls that follow.
    m_agent->log.clear();
}

void EngineFixture::processEvents() {
    // Several rounds, since handling one event may post another.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QString EngineFixture::topPopupMessage() const {
    return topDialogMessage(*navigator);
}

int EngineFixture::raiseRequests() const {
    return int(hostRequests.count(QStringLiteral("SetNewMsg")));
}

marvik::platform::AudioPlayerDouble *EngineFixture::ring() const {
    // Relies on the ring player being created first and the message player second; value() gives
    // null when there is no such player.
    return players.created.value(0);
}

marvik::platform::AudioPlayerDouble *EngineFixture::message() const {
    return players.created.value(1);
}
