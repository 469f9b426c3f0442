/*
 * Runs the real user agent against a scripted peer and moves calls to a wanted state by exchanging
 * SIP messages with it. startAgent() creates the peer, the engine and the agent, and answers each
 * REGISTER itself; other messages go to m_script when a test has set one. Call events collect in
 * m_events and the peer keeps what it received, and the query helpers read their answers from
 * these two records. The helpers that wait use Qt's waiting functions, which keep the event loop
 * running so that both ends can work in one thread.
 */
#include "sip_call_harness.h"

#include "doubles/fake_media.h"

#include <QSignalSpy>
#include <QTest>

using namespace marvik::sip;
using Kind = CallEvent::Kind;

namespace {

QString kindName(Kind k) {
    // Indexed by the enum's value, so the names must stay in the order of CallEvent::Kind, with
    // one for each enumerator.
    static const char *names[] = {"initiated", "connecting", "progress", "accepted", "confirmed",
                                  "ended",     "failed",     "stream",   "muted",    "unmuted"};
    return QString::fromLatin1(names[int(k)]);
}

// Gives each built request its own Via branch. SIP matches transactions by branch, so a repeated
// one would pass for a retransmission.
int branchCounter = 0;

} // namespace

// An empty toTag makes a request that opens a dialog; a set one places it inside a dialog.
// extraHeaders goes in as it is, so each header in it must end with its own CRLF.
QByteArray PeerRequest::build(const QString &viaHost) const {
    QString m = QStringLiteral("%1 sip:1001@%2;transport=ws SIP/2.0\r\n").arg(method, viaHost);
    // The route of a dialog is fixed by the request that opens it, so only the first INVITE
    // records the proxy.
    if (method == u"INVITE" && toTag.isEmpty())
        m += QStringLiteral("Record-Route: <sip:proxy.example;transport=ws;lr>\r\n");
    m += QStringLiteral("Via: SIP/2.0/WSS proxy.example;branch=z9hG4bKpeer%1\r\n").arg(++branchCounter);
    m += QStringLiteral("Max-Forwards: 70\r\n");
    m += QStringLiteral("To: <sip:1001@d.example>") +
         (toTag.isEmpty() ? QString() : QStringLiteral(";tag=") + toTag) + QStringLiteral("\r\n");
    m += QStringLiteral("From: \"%1\" <sip:01099998888@d.example>;tag=caller1\r\n").arg(display);
    m += QStringLiteral("Call-ID: %1\r\nCSeq: %2 %3\r\n").arg(callId).arg(cseq).arg(method);
    m += QStringLiteral("Contact: <sip:01099998888@caller.invalid;transport=ws>\r\n");
    m += QStringLiteral("Allow: INVITE,ACK,CANCEL,BYE,UPDATE\r\nSupported: timer\r\n");
    m += extraHeaders;
    const QByteArray b = method == u"INVITE" || bodyOnAnyMethod ? body : QByteArray();
    if (!b.isEmpty())
        m += QStringLiteral("Content-Type: application/sdp\r\n");
    // The length counts the bytes of the body, which is appended after the headers have been
    // encoded.
    m += QStringLiteral("Content-Length: %1\r\n\r\n").arg(b.size());
    return m.toUtf8() + b;
}

SipMessage withBody(SipMessage m, const QByteArray &body) {
    m.setBody(body, QStringLiteral("application/sdp"));
    return m;
}

bool SipCallHarness::startAgent(std::unique_ptr<marvik::media::MediaEngine> engine) {
    m_events.clear();
    m_messages.clear();
    m_script = nullptr;
    m_peer = std::make_unique<ScriptedPeer>();
    if (!m_peer->listen())
        return false;
    m_peer->onMessage = [this](const SipMessage &m) {
        if (m.isRequest() && m.method() == u"REGISTER") {
            // The reply repeats the agent's Contact, as a registrar lists the bindings it holds.
            SipMessage r = ScriptedPeer::reply(m, 200, QStringLiteral("OK"));
            r.addHeader(QStringLiteral("Contact"), m.header(QStringLiteral("Contact")));
            m_peer->send(r);
            return;
        }
        // Looked up for each message, so a test can set or replace the script after the agent has
        // started.
        if (m_script)
            m_script(m);
    };
    // The engine must be in place first: the agent gets only a plain pointer to it.
    m_engine = std::move(engine);
    m_ua = std::make_unique<UserAgent>(m_engine.get());
    connect(m_ua.get(), &UserAgent::callEvent, this, [this](Call *c, const CallEvent &e) {
        m_events.append({c, e});
    });
    connect(m_ua.get(), &UserAgent::newMessage, this, [this](const IncomingMessage &m) { m_messages << m; });
    return restartAgent(settings());
}

bool SipCallHarness::restartAgent(const UserAgentSettings &settings) {
    m_ua->stop();
    // The spy is connected before start() so that it is there when the signal comes. False means
    // that start() refused or that no registration came within 5 seconds.
    QSignalSpy registered(m_ua.get(), &UserAgent::registered);
    return m_ua->start(settings) && registered.wait(5000);
}

// The agent goes first because it points to the engine and talks to the peer.
void SipCallHarness::stopAgent() {
    m_ua.reset();
    m_engine.reset();
    m_peer.reset();
}

UserAgentSettings SipCallHarness::settings() const {
    UserAgentSettings s;
    s.webSocketUrl = m_peer->url();
    s.sipUri = QStringLiteral("sip:1001@d.example");
    s.password = QStringLiteral("pw");
    s.displayName = QStringLiteral("0212345678!0212345678");
    s.trustedCas = m_peer->trustedCas();
    s.iceServers = {QStringLiteral("stun:stun1.example:19302")};
    s.t1Ms = 50;
    return s;
}

// The host the agent put into the Via of its first REGISTER, used by the peer as the host of its
// request URIs. It needs a registered agent, since first() must not be called on an empty list.
QString SipCallHarness::viaHost() const {
    return m_peer->requests(QStringLiteral("REGISTER")).first().vias().first().host;
}

QStringList SipCallHarness::kinds() const {
    QStringList out;
    for (const auto &e : m_events) {
        QString k = kindName(e.second.kind);
        if (e.second.kind == Kind::Stream)
            k += QLatin1String(e.second.originator == CallEvent::Originator::Local ? ":local" : ":remote");
        if (e.second.kind == Kind::Progress || e.second.kind == Kind::Failed)
            k += u':' + QString::number(e.second.statusCode);
        out << k;
    }
    return out;
}

// The call of the latest event, whichever call that is. Null before the first event, and also once
// that call has been deleted, as the list holds QPointers.
Call *SipCallHarness::lastCall() const {
    return m_events.isEmpty() ? nullptr : m_events.last().first.data();
}

// Searches from the end; -1 when there is none. Comparing two positions shows which request came
// first.
int SipCallHarness::position(const QString &method) const {
    for (int i = int(m_peer->received.size()) - 1; i >= 0; --i)
        if (m_peer->received[i].isRequest() && m_peer->received[i].method() == method)
            return i;
    return -1;
}

SipMessage SipCallHarness::lastRequest(const QString &method) const {
    const QList<SipMessage> r = m_peer->requests(method);
    return r.isEmpty() ? SipMessage() : r.last();
}

QList<SipMessage> SipCallHarness::responses() const {
    QList<SipMessage> out;
    for (const SipMessage &m : m_peer->received)
        if (!m.isRequest())
            out << m;
    return out;
}

SipMessage SipCallHarness::lastResponse() const {
    const QList<SipMessage> all = responses();
    return all.isEmpty() ? SipMessage() : all.last();
}

// A response names its request only in CSeq, so the method is taken from there; a 200 to BYE is
// not counted for INVITE. Repeated responses stay in the list.
QList<int> SipCallHarness::responseCodes(const QString &method) const {
    QList<int> out;
    for (const SipMessage &m : responses())
        if (m.cseq() && m.cseq()->method == method)
            out << m.statusCode();
    return out;
}

int SipCallHarness::lastResponseCode(const QString &method) const {
    const QList<int> codes = responseCodes(method);
    return codes.isEmpty() ? 0 : codes.last();
}

SipMessage SipCallHarness::placeCall(const QString &target, marvik::media::MediaStreamPtr microphone) {
    // Counted before the call, so that the INVITE of an earlier call does not end the wait at
    // once.
    const int before = int(m_peer->requests(QStringLiteral("INVITE")).size());
    if (!m_ua->call(target, microphone ? microphone : std::make_shared<FakeStream>()))
        return {};
    if (!QTest::qWaitFor([&] { return m_peer->requests(QStringLiteral("INVITE")).size() > before; }, 5000))
        return {};
    return lastRequest(QStringLiteral("INVITE"));
}

SipMessage SipCallHarness::answered(const SipMessage &invite, int code, const QString &extra,
                                    const QByteArray &body) {
    SipMessage r = ScriptedPeer::reply(invite, code, code == 200 ? QStringLiteral("OK") : QStringLiteral("X"),
                                       QStringLiteral("callee1"));
    r.addHeader(QStringLiteral("Contact"), QStringLiteral("<sip:01012345678@callee.invalid;transport=ws>"));
    r.addHeader(QStringLiteral("Record-Route"), QStringLiteral("<sip:proxy.example;transport=ws;lr>"));
    r.addHeader(QStringLiteral("Allow"), QStringLiteral("INVITE,ACK,CANCEL,BYE,UPDATE"));
    // Only the first colon splits: "Contact: <sip:a@b>" gives the name "Contact" and the value
    // "<sip:a@b>".
    if (!extra.isEmpty())
        r.addHeader(extra.section(u':', 0, 0), extra.section(u':', 1).trimmed());
    if (code == 200)
        r = withBody(r, body);
    return r;
}

// The callee sends this one, so To and From of the INVITE change places and the callee's tag joins
// its own address. The target is the ACK's Contact without its first and last character, so that
// header must be a bare "<uri>".
SipMessage SipCallHarness::byeFromCallee(const SipMessage &invite, const SipMessage &ack) {
    SipMessage bye =
        SipMessage::request(QStringLiteral("BYE"), ack.header(QStringLiteral("Contact")).mid(1).chopped(1));
    bye.addHeader(QStringLiteral("Via"), QStringLiteral("SIP/2.0/WSS proxy.example;branch=z9hG4bKbye1"));
    bye.addHeader(QStringLiteral("To"), invite.header(QStringLiteral("From")));
    bye.addHeader(QStringLiteral("From"),
                  invite.header(QStringLiteral("To")) + QStringLiteral(";tag=callee1"));
    bye.addHeader(QStringLiteral("Call-ID"), invite.callId());
    bye.addHeader(QStringLiteral("CSeq"), QStringLiteral("1 BYE"));
    return bye;
}

// Goes through the INVITE handshake: waits for 180, answers, waits for 200, sends the ACK and
// waits for the confirmed event. An empty message tells that one of the waits ran out.
SipMessage SipCallHarness::incomingConfirmed(const PeerRequest &invite,
                                             marvik::media::MediaStreamPtr microphone) {
    m_peer->sendRaw(invite.build(viaHost()));
    if (!QTest::qWaitFor([&] { return responseCodes(QStringLiteral("INVITE")).contains(180); }, 3000))
        return {};
    lastCall()->answer(microphone ? microphone : std::make_shared<FakeStream>());
    if (!QTest::qWaitFor([&] { return responseCodes(QStringLiteral("INVITE")).contains(200); }, 8000))
        return {};
    const SipMessage ok = lastResponse();
    // The ACK keeps the INVITE's Call-ID and CSeq number, as SIP demands, and takes the agent's To
    // tag from the 200. build() leaves out the body because the method is no longer INVITE.
    PeerRequest ack = invite;
    ack.method = QStringLiteral("ACK");
    ack.toTag = ok.to()->tag();
    m_peer->sendRaw(ack.build(viaHost()));
    if (!QTest::qWaitFor([&] { return kinds().contains(QStringLiteral("confirmed")); }, 3000))
        return {};
    return ok;
}

// Only the tag is filled in here. The Call-ID must be that of the call, and a new request needs a
// CSeq above the INVITE's, which is 10 by default.
void SipCallHarness::sendInDialog(const SipMessage &ok, PeerRequest request) {
    request.toTag = ok.to()->tag();
    m_peer->sendRaw(request.build(viaHost()));
}
