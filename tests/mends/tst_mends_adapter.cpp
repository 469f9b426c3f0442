/*
 * Runs the real SIP adapter against a local Kamailio and checks that the engine is told what the
 * SIP library reported. One service serves all tests, while init builds a fresh adapter, a
 * listener for the engine's side and a recorder for the library's own events, then waits for
 * registration. Each test plays a call between the adapter and a second phone, waits for the
 * states it needs, and ends in compareMapping, which pairs the two recorded lists by index. Both
 * lists must therefore start empty together and miss no event.
 */
#include "loopback_service.h"
#include "other_phone.h"

#include "controller/softphone/sip_user_agent_adapter.h"

#include <QTest>

#include <memory>

namespace {

using SipKind = marvik::sip::CallEvent::Kind;
using SipOrigin = marvik::sip::CallEvent::Originator;

// What the engine must see for each event of our SIP library: written out here, not taken from
// the adapter, so that a mapping that drifts fails.
SoftphoneCallEventKind expectedKind(SipKind kind) {
    // A kind that is not listed here yields None, so a kind newly reported by the library fails
    // the comparison unless the adapter also reports None for it.
    static const QHash<int, SoftphoneCallEventKind> table{
        {int(SipKind::Initiated), SoftphoneCallEventKind::Initiated},
        {int(SipKind::Connecting), SoftphoneCallEventKind::Connecting},
        {int(SipKind::Progress), SoftphoneCallEventKind::Progress},
        {int(SipKind::Accepted), SoftphoneCallEventKind::Accepted},
        {int(SipKind::Confirmed), SoftphoneCallEventKind::Confirmed},
        {int(SipKind::Ended), SoftphoneCallEventKind::Ended},
        {int(SipKind::Failed), SoftphoneCallEventKind::Failed},
        {int(SipKind::Stream), SoftphoneCallEventKind::Stream},
        {int(SipKind::Muted), SoftphoneCallEventKind::Muted},
        {int(SipKind::Unmuted), SoftphoneCallEventKind::Unmuted}};
    return table.value(int(kind), SoftphoneCallEventKind::None);
}

SoftphoneOriginator expectedOriginator(SipOrigin origin) {
    // Without a default label the compiler can warn about a new enumerator. System leaves the
    // switch and shares the final return with any value outside the enum.
    switch (origin) {
    case SipOrigin::Local:
        return SoftphoneOriginator::Local;
    case SipOrigin::Remote:
        return SoftphoneOriginator::Remote;
    case SipOrigin::System:
        break;
    }
    return SoftphoneOriginator::System;
}

// The engine's side of the adapter: every call state and registration it is told of.
struct EngineEar : SoftphoneAgentListener {
    // One callback as it was at that moment. The control and the remote user are copied because
    // the call object may be gone by the time a test looks, and the guarded pointer then reads
    // null instead of dangling.
    struct Seen {
        QPointer<SoftphoneCall> call;
        SoftphoneCallState state;
        SoftphoneControl control = SoftphoneControl::None;
        QString remoteUser;
    };
    QList<Seen> calls;
    QList<SoftphoneRegistrationState> registrations;

    void callStateChanged(SoftphoneCall *call, const SoftphoneCallState &state) override {
        calls << Seen{call, state, call->control(), call->remoteUser()};
    }
    void registrationStateChanged(SoftphoneRegistrationState state) override { registrations << state; }
    void onNewMessage(const SoftphoneNewMessage &) override {}

    // Null both before the first event and after the first call object is destroyed, which is why
    // the tests can poll it to wait for a call to appear.
    SoftphoneCall *firstCall() const { return calls.isEmpty() ? nullptr : calls.first().call.data(); }
    // Looks through the events of every call since the list was last cleared, not just the latest
    // one, so a test that places a second call has to clear the list first.
    bool saw(SoftphoneCallEventKind kind) const {
        for (const Seen &seen : calls)
            if (seen.state.kind == kind)
                return true;
        return false;
    }
};

} // namespace

// The real adapter on our SIP library against Kamailio: the server's "X-RuzovErov" wish and every
// call event reach the engine as the engine's own values.
class TstMendsAdapter : public QObject {
    Q_OBJECT
private:
    const QString m_caller = QStringLiteral("07080004004");
    std::unique_ptr<LoopbackService> m_service;
    std::unique_ptr<SipUserAgentAdapter> m_adapter;
    std::unique_ptr<EngineEar> m_ear;
    // The library's own events, as the adapter received them.
    QList<marvik::sip::CallEvent> m_sipEvents;

    // Reads the seed and the addresses of the running service, so it can only be used after
    // initTestCase has started it.
    SoftphoneAgentSettings account() const {
        SoftphoneAgentSettings s;
        s.webSocketUrl = m_service->kamailio.wssUrl().toString();
        s.uri = m_service->seed.sipNumber + QLatin1Char('@') + m_service->kamailio.domain();
        s.authorizationUser = m_service->seed.sipNumber;
        s.password = m_service->seed.sipPassword;
        return s;
    }
    // Turns the asynchronous opening into a plain return value by running the event loop for up to
    // 5 s. The error text is ignored: if no answer comes in time the stream stays as constructed,
    // empty.
    marvik::media::MediaStreamPtr microphone() {
        marvik::media::MediaStreamPtr stream;
        bool opened = false;
        m_adapter->openMicrophone(this, [&](marvik::media::MediaStreamPtr s, const QString &) {
            stream = std::move(s);
            opened = true;
        });
        (void)QTest::qWaitFor([&opened] { return opened; }, 5000);
        return stream;
    }
    // Every library event has come through with the expected kind and originator, in order.
    void compareMapping() {
        // The sizes are compared first because QCOMPARE leaves this helper on failure, which keeps
        // the indexing below within both lists.
        QCOMPARE(m_ear->calls.size(), m_sipEvents.size());
        for (int i = 0; i < m_sipEvents.size(); ++i) {
            QCOMPARE(m_ear->calls[i].state.kind, expectedKind(m_sipEvents[i].kind));
            QCOMPARE(m_ear->calls[i].state.originator, expectedOriginator(m_sipEvents[i].originator));
            // Compares only whether a stream is attached, not which one.
            QCOMPARE(bool(m_ear->calls[i].state.stream), bool(m_sipEvents[i].stream));
        }
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        // Started once and kept for the whole class. The other phone's account has to be given
        // here so that it can register in the tests later.
        m_service = std::make_unique<LoopbackService>();
        const QString error = m_service->start({{m_caller, QStringLiteral("caller-pw")}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void init() {
        m_adapter = std::make_unique<SipUserAgentAdapter>(SipUserAgentAdapter::standardMedia());
        m_ear = std::make_unique<EngineEar>();
        m_sipEvents.clear();
        // Connected before start, like the listener below, so that neither list can miss an early
        // event that the other one has.
        connect(m_adapter->userAgent(), &marvik::sip::UserAgent::callEvent, this,
                [this](marvik::sip::Call *, const marvik::sip::CallEvent &e) { m_sipEvents << e; });
        m_adapter->addListener(m_ear.get());
        m_adapter->start(account());
        // An incoming call can only be routed here once Kamailio knows our contact, so no test
        // begins before registration is through.
        QTRY_VERIFY_WITH_TIMEOUT(m_ear->registrations.contains(SoftphoneRegistrationState::Registered),
                                 10000);
    }

    void cleanup() {
        if (m_adapter)
            m_adapter->stop();
        // The adapter goes before the listener because it was handed a raw pointer to it and may
        // still report while it is being torn down.
        m_adapter.reset();
        m_ear.reset();
        if (m_service)
            m_service->kamailio.setCallControl(m_service->seed.sipNumber, {});
    }

    void serverWishReachesTheEngine_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<SoftphoneControl>("control");
        QTest::newRow("Logout") << "Logout" << SoftphoneControl::Logout;
        QTest::newRow("SoftphoneNoRing") << "SoftphoneNoRing" << SoftphoneControl::SoftphoneNoRing;
        // The header value is matched exactly: "logout" differs from "Logout" only in case and
        // already counts as no wish.
        QTest::newRow("other case") << "logout" << SoftphoneControl::None;
        QTest::newRow("other value") << "Ring" << SoftphoneControl::None;
        QTest::newRow("no header") << "" << SoftphoneControl::None;
    }
    void serverWishReachesTheEngine() {
        QFETCH(QString, header);
        QFETCH(SoftphoneControl, control);
        // The row without a header sets nothing and relies on cleanup having emptied the wish of
        // the row before, since the service outlives each test.
        if (!header.isEmpty())
            QVERIFY(m_service->kamailio.setCallControl(m_service->seed.sipNumber, header));
        OtherPhone caller;
        QVERIFY(caller.start(m_service->kamailio, m_caller, QStringLiteral("caller-pw")));
        QVERIFY(caller.call(m_service->seed.sipNumber));
        QTRY_VERIFY_WITH_TIMEOUT(m_ear->firstCall(), 20000);
        // The control and remote user compared next were copied during this very first event, so
        // the engine can decide about ringing before anything else happens.
        QCOMPARE(m_ear->calls.first().state.kind, SoftphoneCallEventKind::Initiated);
        QCOMPARE(m_ear->calls.first().control, control);
        QCOMPARE(m_ear->calls.first().remoteUser, m_caller);

        // Refusing an unanswered call gives Failed, not Ended, and the 486 given here has to
        // arrive at the caller unchanged.
        m_adapter->hangup(m_ear->firstCall(), 486);
        QTRY_VERIFY_WITH_TIMEOUT(caller.sawFailure(486), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_ear->saw(SoftphoneCallEventKind::Failed), 10000);
        compareMapping();
    }

    // An answered incoming call, muted and unmuted, ended by the caller.
    void incomingCallEvents() {
        OtherPhone caller;
        QVERIFY(caller.start(m_service->kamailio, m_caller, QStringLiteral("caller-pw")));
        QVERIFY(caller.call(m_service->seed.sipNumber));
        QTRY_VERIFY_WITH_TIMEOUT(m_ear->firstCall(), 20000);
        m_adapter->answer(m_ear->firstCall(), microphone());
        QTRY_VERIFY_WITH_TIMEOUT(m_ear->saw(SoftphoneCallEventKind::Confirmed), 20000);
        m_adapter->mute(m_ear->firstCall());
        QTRY_VERIFY_WITH_TIMEOUT(m_ear->saw(SoftphoneCallEventKind::Muted), 5000);
        m_adapter->unmute(m_ear->firstCall());
        QTRY_VERIFY_WITH_TIMEOUT(m_ear->saw(SoftphoneCallEventKind::Unmuted), 5000);
        // Checks the pointer as well as the list, since the next line hangs up through it.
        QVERIFY(!caller.outgoing.isEmpty() && caller.outgoing.first());
        caller.outgoing.first()->hangup();
        QTRY_VERIFY_WITH_TIMEOUT(m_ear->saw(SoftphoneCallEventKind::Ended), 10000);
        // The caller hung up, so the last event must name the remote side; outgoingCallEvents
        // covers the local counterpart.
        QCOMPARE(m_ear->calls.last().state.kind, SoftphoneCallEventKind::Ended);
        QCOMPARE(m_ear->calls.last().state.originator, SoftphoneOriginator::Remote);
        compareMapping();
    }

    // An outgoing call that rings, is answered and hung up here; then one to nobody.
    void outgoingCallEvents() {
        // The account named for the caller plays the called side here; it is the only extra
        // account the service was started with.
        OtherPhone callee;
        QVERIFY(callee.start(m_service->kamailio, m_caller, QStringLiteral("caller-pw")));
        QVERIFY(m_adapter->call(m_caller, microphone()));
        QTRY_COMPARE_WITH_TIMEOUT(callee.incoming.size(), 1, 20000);
        // Waited for before answering, so that the ringing phase is certain to be among the
        // compared events.
        QTRY_VERIFY_WITH_TIMEOUT(m_ear->saw(SoftphoneCallEventKind::Progress), 10000);
        QVERIFY(callee.answerFirst());
        QTRY_VERIFY_WITH_TIMEOUT(m_ear->saw(SoftphoneCallEventKind::Confirmed), 20000);
        // The call is already answered, so no SIP status is given for the hang-up.
        m_adapter->hangup(m_ear->firstCall(), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(m_ear->saw(SoftphoneCallEventKind::Ended), 10000);
        QCOMPARE(m_ear->calls.last().state.originator, SoftphoneOriginator::Local);
        QVERIFY(m_ear->saw(SoftphoneCallEventKind::Connecting));
        QVERIFY(m_ear->saw(SoftphoneCallEventKind::Accepted));
        compareMapping();

        // Both lists are cleared together. Clearing one alone would shift the index pairing, and
        // leftover events of the first call would mix with those of the second.
        m_ear->calls.clear();
        m_sipEvents.clear();
        // No account was created for this number, so the refusal comes from the server and counts
        // as Remote although the call was placed here.
        QVERIFY(m_adapter->call(QStringLiteral("07099999999"), microphone()));
        QTRY_VERIFY_WITH_TIMEOUT(m_ear->saw(SoftphoneCallEventKind::Failed), 20000);
        QCOMPARE(m_ear->calls.last().state.originator, SoftphoneOriginator::Remote);
        compareMapping();
    }
};

QTEST_MAIN(TstMendsAdapter)
#include "tst_mends_adapter.moc"
