#pragma once

#include "controller/softphone/softphone_call.h"
#include "platform/audio_player.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class SoftphoneUserAgent;

// The ring of an incoming call. It starts after the incoming screen's first paint, or ringLatestMs
// after the screen was opened when the window does not paint (hidden), and only while the call
// still waits for an answer; the answer's media is made then too.
class IncomingRing : public QObject {
    Q_OBJECT
public:
    static constexpr int ringLatestMs = 100;

    // player may go before the ring (the engine closes it); agent may be null.
    IncomingRing(marvik::platform::AudioPlayer *player, SoftphoneUserAgent *agent, QObject *parent = nullptr);

    // page null: the call has no screen, the ring starts at once.
    void ringWhenShown(QWidget *page, SoftphoneCall *call);
    // Answered, ended or cleared: the ring stops, and one still waiting for its screen never starts.
    void stop();
    static QString ringSoundUrl();

private:
    void playRing();

    QPointer<marvik::platform::AudioPlayer> m_player;
    SoftphoneUserAgent *m_agent;
    // The incoming call whose ring waits for its screen's first paint.
    QPointer<SoftphoneCall> m_pending;
};
