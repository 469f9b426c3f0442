#pragma once

#include "doubles/audio_player_double.h"
#include "doubles/desktop_notifier_double.h"
#include "doubles/process_launcher_double.h"
#include "loopback_service.h"

#include "app_host.h"
#include "controller/softphone/api_softphone_server.h"
#include "controller/softphone/sip_user_agent_adapter.h"
#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "main.h"
#include "platform/bridge_channel.h"
#include "platform/window_control.h"
#include "runner/bridge_host.h"
#include "ui/mainpage/home.h"

#include <QTest>

// The program as it runs: started inside the portable host's window with the host's bridge
// channel, signed in against the stand-in and registered on Kamailio, the notices and sounds on
// doubles. The host's idle minutes are the test's to step. For suites that link marvik_app,
// marvik_sandbox, marvik_testsupport and marvik_runner.
class ProgramOnLoopback {
public:
    // In the order they are made; they go in the reverse one.
    std::unique_ptr<marvik::platform::MethodChannel> appEnd;
    marvik::platform::AudioPlayerDoublePool players;
    LoopbackService service;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<BridgeHost> bridge;
    std::unique_ptr<marvik::platform::QtWindowControl> control;
    QPointer<marvik::platform::DesktopNotifierDouble> notifier;
    SoftphoneController *engine = nullptr;

    ~ProgramOnLoopback() {
        if (engine)
            engine->closeListen();
        Get::reset();
    }

    // beforeStart runs once the stand-in is up, before the program starts (replies to script).
    // Empty when the program reached the home screen registered; else why not.
    QString start(const std::function<void()> &beforeStart = {}) {
        if (const QString error = service.start(); !error.isEmpty())
            return error;
        if (beforeStart)
            beforeStart();
        window = std::make_unique<QWidget>();
        auto [hostEnd, app] =
            marvik::platform::MethodChannel::createPair(marvik::platform::bridgeChannelName);
        appEnd = std::move(app);
        // Minutes come from the test alone.
        bridge = std::make_unique<BridgeHost>(window.get(), std::move(hostEnd), 24 * 3600 * 1000);
        // The engine as the program makes it (first use, at sign-in).
        Get::lazyPut<SoftphoneController>([this] {
            SoftphoneServices services;
            services.agent = std::make_unique<SipUserAgentAdapter>(SipUserAgentAdapter::standardMedia());
            services.server = std::make_unique<ApiSoftphoneServer>();
            services.players = players.factory();
            auto notices =
                std::make_unique<marvik::platform::DesktopNotifierDouble>(SoftphoneServices::noticeAppId());
            notifier = notices.get();
            services.notifier = std::move(notices);
            services.launcher = std::make_unique<marvik::platform::ProcessLauncherDouble>();
            services.neighbours = std::make_unique<SoftphoneNeighbours>();
            services.windowControl = [] { return AppHost::windowControl(); };
            services.hostChannel = [] { return AppHost::bridgeChannel(); };
            return std::make_unique<SoftphoneController>(std::move(services));
        });
        control = std::make_unique<marvik::platform::QtWindowControl>(window.get());
        startApp(*control, appEnd.get(), {});
        if (!QTest::qWaitFor(
                [] { return rootScreen() && qobject_cast<Home *>(rootScreen()->navigator()->topPage()); },
                15000))
            return QStringLiteral("the home screen never came");
        engine = Get::existing<SoftphoneController>();
        if (!engine || !notifier)
            return QStringLiteral("no calling engine");
        if (!QTest::qWaitFor([this] { return engine->registered() && isRegistrarContact(); }, 15000))
            return QStringLiteral("never registered on Kamailio");
        return {};
    }

    QString number() const { return service.seed.sipNumber; }
    bool isRegistrarContact() { return !service.kamailio.contacts(number()).isEmpty(); }
    // Requests the stand-in received whose path begins with prefix (and, when given, that asked
    // for this page).
    qsizetype requestsTo(const QString &prefix, const QString &page = {}) const {
        qsizetype n = 0;
        for (const auto &r : service.server.requests())
            n +=
                r.path.startsWith(prefix) && (page.isEmpty() || r.queryValue(QStringLiteral("page")) == page);
        return n;
    }
    marvik::platform::AudioPlayerDouble *messagePlayer() const {
        return qobject_cast<marvik::platform::AudioPlayerDouble *>(engine->messagePlayer());
    }
};
