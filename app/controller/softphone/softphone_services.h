#pragma once

#include "controller/softphone/softphone_neighbours.h"
#include "controller/softphone/softphone_server.h"
#include "controller/softphone/softphone_user_agent.h"
#include "platform/audio_player.h"
#include "platform/desktop_notifier.h"
#include "platform/process_launcher.h"

#include <functional>
#include <memory>

namespace marvik::platform {
class MethodChannel;
class WindowControl;
} // namespace marvik::platform

// Everything the calling engine talks to. standard() gives the real ones; tests hand in doubles.
struct SoftphoneServices {
    std::unique_ptr<SoftphoneUserAgent> agent;
    std::unique_ptr<SoftphoneServer> server;
    marvik::platform::AudioPlayerFactory players;
    std::unique_ptr<marvik::platform::DesktopNotifier> notifier;
    std::unique_ptr<marvik::platform::ProcessLauncher> launcher;
    std::unique_ptr<SoftphoneNeighbours> neighbours;
    // Looked up at each use: the window and the host channel come with the start-up.
    std::function<marvik::platform::WindowControl *()> windowControl;
    std::function<marvik::platform::MethodChannel *()> hostChannel;

    // The application id the desktop files the new-message notices under.
    static QString noticeAppId();
    static SoftphoneServices standard();
    // The ring and message players of standard(): Qt Multimedia, made at first use.
    static marvik::platform::AudioPlayerFactory standardPlayers();
};
