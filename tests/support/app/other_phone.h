#pragma once

#include "kamailio_fixture.h"

#include "media/gst_media_engine.h"
#include "sip/session/call.h"
#include "sip/user_agent.h"

#include <QList>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// A bare phone on Kamailio with the test tone as its microphone: the other party of the teacher's
// calls. Records its incoming calls and every event of its calls.
struct OtherPhone {
    OtherPhone();
    ~OtherPhone();

    // Registers user on kamailio; false when it does not within 10 s.
    bool start(KamailioFixture &kamailio, const QString &user, const QString &password);
    // Calls target with the test tone as its microphone.
    bool call(const QString &target);
    // Answers the first incoming call with the test tone.
    bool answerFirst();
    bool sawFailure(int status) const;
    bool sawKind(marvik::sip::CallEvent::Kind kind) const;

    marvik::media::GstMediaEngine media;
    marvik::sip::UserAgent agent{&media};
    QList<QPointer<marvik::sip::Call>> incoming;
    QList<QPointer<marvik::sip::Call>> outgoing;
    QList<marvik::sip::CallEvent> events;

private:
    // The test tone, once the engine opened it; null when it did not within 5 s.
    marvik::media::MediaStreamPtr openTone();
};
