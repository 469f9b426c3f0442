/*
 * Assembles the standard services the calling engine runs on. Agent, server, notifier, launcher
 * and neighbours are built at once and owned by the returned set, while players, window control
 * and host channel are callables the engine invokes when it needs them.
 */
#include "controller/softphone/softphone_services.h"

#include "app_host.h"
#include "controller/softphone/api_softphone_server.h"
#include "controller/softphone/sip_user_agent_adapter.h"
#include "platform/audio_player_lazy.h"
#include "platform/desktop_notifier_qt.h"
#include "platform/process_launcher_qt.h"
#include "util/widgets/service_players.h"

QString SoftphoneServices::noticeAppId() {
    return QStringLiteral("{D65231B0-B2F1-4857-A4CE-A8E7C6EA7D27}\\WindowsPowerShell\\v1.0\\powershell.exe");
}

marvik::platform::AudioPlayerFactory SoftphoneServices::standardPlayers() {
    // Ring and message sounds load the sound system only when they first play.
    return marvik::platform::LazyAudioPlayer::factory(servicePlayers());
}

SoftphoneServices SoftphoneServices::standard() {
    SoftphoneServices services;
    services.agent = std::make_unique<SipUserAgentAdapter>(SipUserAgentAdapter::standardMedia());
    services.server = std::make_unique<ApiSoftphoneServer>();
    services.players = standardPlayers();
    services.notifier = std::make_unique<marvik::platform::QtDesktopNotifier>(noticeAppId(), nullptr);
    services.launcher = std::make_unique<marvik::platform::QtProcessLauncher>();
    services.neighbours = std::make_unique<SoftphoneNeighbours>();
    // A lambda, so AppHost is asked at the moment of use and not while the set is being built.
    services.windowControl = [] { return AppHost::windowControl(); };
    services.hostChannel = [] { return AppHost::bridgeChannel(); };
    // The set holds unique_ptr members, so it can be moved to the engine but not copied.
    return services;
}
