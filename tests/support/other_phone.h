/*
 * A small softphone made of the real media engine and user agent. start installs the handler that
 * fills incoming, outgoing and events, then registers; call and answerFirst build on that, as the
 * lists stay empty without it. The waits run the event loop, so calls may appear or vanish during
 * them, and the guarded pointers in the lists turn null when a call object is destroyed.
 */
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
    // Declared before agent, which keeps working with its address: members are destroyed in
    // reverse order, so the engine outlives the agent.
    marvik::media::GstMediaEngine media{[] {
        marvik::media::GstMediaEngine::Options tone;
        tone.devices = marvik::media::GstMediaEngine::Devices::TestTone;
        return tone;
    }()};
    marvik::sip::UserAgent agent{&media};
    QList<QPointer<marvik::sip::Call>> incoming;
    QList<QPointer<marvik::sip::Call>> outgoing;
    QList<marvik::sip::CallEvent> events;

    ~OtherPhone() { agent.stop(); }

    // Registers user on kamailio; false when it does not within 10 s.
    bool start(KamailioFixture &kamailio, const QString &user, const QString &password) {
        // Connected before the agent starts, so that no event is missed. Call start once per
        // phone: each run adds another connection, and events would then be recorded twice.
        QObject::connect(&agent, &marvik::sip::UserAgent::callEvent, &agent,
                         [this](marvik::sip::Call *call, const marvik::sip::CallEvent &e) {
                             events << e;
                             // Every event is recorded above, but a call enters its list at
                             // Initiated alone, so that it is listed once.
                             if (e.kind != marvik::sip::CallEvent::Kind::Initiated)
                                 return;
                             if (call->direction() == marvik::sip::Call::Direction::Incoming)
                                 incoming << call;
                             else
                                 outgoing << call;
                         });
        marvik::sip::UserAgentSettings s;
        s.webSocketUrl = kamailio.wssUrl();
        s.sipUri = QStringLiteral("sip:%1@%2").arg(user, kamailio.domain());
        s.password = password;
        s.trustedCas = {kamailio.caCertificate()};
        s.iceLocalAddresses = {QStringLiteral("127.0.0.1")};
        QSignalSpy registered(&agent, &marvik::sip::UserAgent::registered);
        // QSignalSpy::wait counts just the signals that arrive while it runs, so the registration
        // has to complete on the event loop after start has returned.
        return agent.start(s) && registered.wait(10000);
    }
    // Calls target with the test tone as its microphone.
    bool call(const QString &target) {
        marvik::media::MediaStreamPtr microphone;
        bool opened = false;
        // opened is kept apart from microphone so that a failure, reported with a null stream,
        // ends the wait at once instead of after 5 s.
        media.openMicrophone(&agent, [&](marvik::media::MediaStreamPtr stream, const QString &) {
            microphone = std::move(stream);
            opened = true;
        });
        if (!QTest::qWaitFor([&opened] { return opened; }, 5000) || !microphone)
            return false;
        return agent.call(target, microphone);
    }
    // Answers the first incoming call with the test tone.
    bool answerFirst() {
        if (incoming.isEmpty() || !incoming.first())
            return false;
        marvik::media::MediaStreamPtr microphone;
        bool opened = false;
        media.openMicrophone(&agent, [&](marvik::media::MediaStreamPtr stream, const QString &) {
            microphone = std::move(stream);
            opened = true;
        });
        // The call is checked again because the event loop ran during the wait: the caller may
        // have hung up and the call object be gone.
        if (!QTest::qWaitFor([&opened] { return opened; }, 5000) || !microphone || !incoming.first())
            return false;
        incoming.first()->answer(microphone);
        return true;
    }
    // Searches the whole history of the phone, so a failure of an earlier call with the same
    // status counts as well.
    bool sawFailure(int status) const {
        for (const auto &e : events)
            if (e.kind == marvik::sip::CallEvent::Kind::Failed && e.statusCode == status)
                return true;
        return false;
    }
    bool sawKind(marvik::sip::CallEvent::Kind kind) const {
        for (const auto &e : events)
            if (e.kind == kind)
                return true;
        return false;
    }
};
