#pragma once

#include "doubles/audio_player_double.h"

#include "controller/softphone/sip_user_agent_adapter.h"
#include "controller/softphone/softphone_controller.h"
#include "core/widgets/navigator.h"
#include "util/preference.h"

#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// One calling engine with real SIP and media, its own navigator and preference store, as a
// process holds it (the engine, its screens and the preference store are one per process).
struct EngineWorld {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Preference> preference;
    std::unique_ptr<Navigator> navigator;
    SoftphoneController *engine = nullptr;
    SipUserAgentAdapter *adapter = nullptr;
    marvik::platform::AudioPlayerDoublePool players;

    // sipTrace: the agent prints every SIP message to the console sink. qtPlayers: ring and
    // message sounds on the program's own players (QMediaPlayer, made at first use) instead of
    // the doubles in players.
    void build(const QString &caPath, bool sipTrace = false, bool qtPlayers = false);
    void signIn(const QString &number, const QString &password, const QUrl &wss, const QString &domain);
    QString topPage() const;
    QString status() const; // the call screen's status text
    QString number() const; // the call screen's number
    void click(const QString &button);
};
