/*
 * Drives one SIP user agent as the far end of a call. start connects the recorder and registers,
 * call and answerFirst attach a tone as the microphone, and the saw functions search the events
 * recorded so far. Events arrive through the event loop, so a test waits before it asks.
 */
#include "other_phone.h"

OtherPhone::OtherPhone() = default;

OtherPhone::~OtherPhone() {
    // Members go in reverse order, the event lists before the agent. Stopping it here lets any
    // last events land in lists that still exist.
    agent.stop();
}

bool OtherPhone::start(KamailioFixture &kamailio, const QString &user, const QString &password) {
    return start(kamailio.wssUrl(), kamailio.domain(), kamailio.caCertificate(), user, password);
}

bool OtherPhone::start(const QUrl &wss, const QString &domain, const QSslCertificate &ca, const QString &user,
                       const QString &password) {
    // Connected before the agent starts, so no early event is missed. Each start adds a
    // connection, so call it once per phone or every event is recorded twice.
    QObject::connect(&agent, &marvik::sip::UserAgent::callEvent, &agent,
                     [this](marvik::sip::Call *call, const marvik::sip::CallEvent &e) {
                         events << e;
                         // The call is filed on its Initiated event alone; later events of the
                         // same call go into events without listing it again.
                         if (e.kind != marvik::sip::CallEvent::Kind::Initiated)
                             return;
                         if (call->direction() == marvik::sip::Call::Direction::Incoming)
                             incoming << call;
                         else
                             outgoing << call;
                     });
    marvik::sip::UserAgentSettings s;
    s.webSocketUrl = wss;
    s.sipUri = QStringLiteral("sip:%1@%2").arg(user, domain);
    s.password = password;
    s.trustedCas = {ca};
    s.iceLocalAddresses = {QStringLiteral("127.0.0.1")};
    QSignalSpy registered(&agent, &marvik::sip::UserAgent::registered);
    // A refused start returns at once, without the 10 s wait.
    return agent.start(s) && registered.wait(10000);
}

void OtherPhone::stopMedia() {
    // Sessions already deleted read as null and are skipped; as_const keeps the loop from
    // detaching the list.
    for (const QPointer<marvik::media::GstMediaSession> &session : std::as_const(media.sessions))
        if (session)
            session->close();
}

bool OtherPhone::call(const QString &target) {
    const marvik::media::MediaStreamPtr microphone = media.openTone();
    return microphone && agent.call(target, microphone);
}

bool OtherPhone::answerFirst() {
    if (incoming.isEmpty() || !incoming.first())
        return false;
    const marvik::media::MediaStreamPtr microphone = media.openTone();
    // Checked again because the call may have been deleted while the tone was opened.
    if (!microphone || !incoming.first())
        return false;
    incoming.first()->answer(microphone);
    return true;
}

bool OtherPhone::sawFailure(int status) const {
    // Looks through the events of all calls; a matching status on another kind of event does not
    // count.
    for (const auto &e : events)
        if (e.kind == marvik::sip::CallEvent::Kind::Failed && e.statusCode == status)
            return true;
    return false;
}

bool OtherPhone::sawKind(marvik::sip::CallEvent::Kind kind) const {
    for (const auto &e : events)
        if (e.kind == kind)
            return true;
    return false;
}
