#pragma once

#include "kamailio_fixture.h"

#include "media_test_peer.h"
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
    // The same on a Kamailio known by its address, domain and CA (another process's).
    bool start(const QUrl &wss, const QString &domain, const QSslCertificate &ca, const QString &user,
               const QString &password);
    // Its audio stops both ways (no RTP, no RTCP) while its calls stay up in SIP.
    void stopMedia();
    // Calls target with the test tone as its microphone.
    bool call(const QString &target);
    // Answers the first incoming call with the test tone.
    bool answerFirst();
    bool sawFailure(int status) const;
    bool sawKind(marvik::sip::CallEvent::Kind kind) const;

    SessionKeepingEngine media;
    marvik::sip::UserAgent agent{&media};
    QList<QPointer<marvik::sip::Call>> incoming;
    QList<QPointer<marvik::sip::Call>> outgoing;
    QList<marvik::sip::CallEvent> events;
};
