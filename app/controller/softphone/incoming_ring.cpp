/*
 * Plays the looping ring and has the agent prepare the answer, both in one step that runs after
 * the screen's paint or at once. m_pending names the call still allowed to ring: ringWhenShown()
 * sets it, and stop() or a newer call takes that right away.
 */
#include "controller/softphone/incoming_ring.h"

#include "controller/softphone/after_first_paint.h"
#include "controller/softphone/softphone_user_agent.h"
#include "platform/audio_player.h"
#include "util/app_settings.h"
#include "util/preference.h"

#include <QUrl>

IncomingRing::IncomingRing(marvik::platform::AudioPlayer *player, SoftphoneUserAgent *agent, QObject *parent)
    : QObject(parent), m_player(player), m_agent(agent) {}

QString IncomingRing::ringSoundUrl() {
    return AppSettings::current().serviceWebUrl + QStringLiteral("/web/pc/wav/face_talk_wait_0.wav");
}

void IncomingRing::ringWhenShown(QWidget *page, SoftphoneCall *call) {
    m_pending = call;
    // The step holds its own QPointer, so a call destroyed before the paint reads as null here
    // instead of dangling.
    const auto start = [this, call = QPointer<SoftphoneCall>(call)] {
        if (!call || m_pending != call)
            return; // answered or ended meanwhile
        m_pending = nullptr;
        playRing();
        // The answer's media is made while the teacher decides: the click then only sends the 200.
        if (m_agent)
            m_agent->prepareAnswer(call);
    };
    if (page)
        AfterFirstPaint::run(page, ringLatestMs, this, start);
    else
        start();
}

void IncomingRing::stop() {
    m_pending = nullptr;
    if (m_player)
        m_player->stop();
}

void IncomingRing::playRing() {
    // With the sound off or the player gone nothing plays, but the answer is still prepared.
    if (!m_player || !Preference::instance().getReceiveSound())
        return;
    m_player->setSource(QUrl(ringSoundUrl()));
    m_player->setLooping(true);
    m_player->play();
}
