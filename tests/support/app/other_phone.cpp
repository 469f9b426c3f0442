#include "other_phone.h"

namespace {

marvik::media::GstMediaEngine::Options testTone() {
    marvik::media::GstMediaEngine::Options tone;
    tone.devices = marvik::media::GstMediaEngine::Devices::TestTone;
    return tone;
}

} // namespace

OtherPhone::OtherPhone() : media(testTone()) {}

OtherPhone::~OtherPhone() {
    agent.stop();
}

bool OtherPhone::start(KamailioFixture &kamailio, const QString &user, const QString &password) {
    QObject::connect(&agent, &marvik::sip::UserAgent::callEvent, &agent,
                     [this](marvik::sip::Call *call, const marvik::sip::CallEvent &e) {
                         events << e;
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
    return agent.start(s) && registered.wait(10000);
}

marvik::media::MediaStreamPtr OtherPhone::openTone() {
    marvik::media::MediaStreamPtr microphone;
    bool opened = false;
    media.openMicrophone(&agent, [&](marvik::media::MediaStreamPtr stream, const QString &) {
        microphone = std::move(stream);
        opened = true;
    });
    if (!QTest::qWaitFor([&opened] { return opened; }, 5000))
        return {};
    return microphone;
}

bool OtherPhone::call(const QString &target) {
    const marvik::media::MediaStreamPtr microphone = openTone();
    return microphone && agent.call(target, microphone);
}

bool OtherPhone::answerFirst() {
    if (incoming.isEmpty() || !incoming.first())
        return false;
    const marvik::media::MediaStreamPtr microphone = openTone();
    if (!microphone || !incoming.first())
        return false;
    incoming.first()->answer(microphone);
    return true;
}

bool OtherPhone::sawFailure(int status) const {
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
