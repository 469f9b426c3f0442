#include "manual_clock.h"
#include "stun_stand_in.h"

#include "controller/softphone/stun_host_resolver.h"
#include "media/gst_media_engine.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// A resolver the test answers: records every lookup and holds it until answered.
struct ScriptedLookup {
    struct Pending {
        QString host;
        StunHostResolver::Found found;
    };
    QStringList asked;
    QList<Pending> pending;

    StunHostResolver::Lookup function() {
        return [this](const QString &host, QObject *, StunHostResolver::Found found) {
            asked << host;
            pending.append({host, std::move(found)});
        };
    }
    // Answers the oldest lookup of host still open; false when there is none.
    bool answer(const QString &host, const QStringList &addresses) {
        for (qsizetype i = 0; i < pending.size(); ++i) {
            if (pending[i].host != host)
                continue;
            const Pending p = pending.takeAt(i);
            QList<QHostAddress> list;
            for (const QString &a : addresses)
                list << QHostAddress(a);
            p.found(list);
            return true;
        }
        return false;
    }
};

const QString kA = QStringLiteral("stun-a.example.test");
const QString kB = QStringLiteral("stun-b.example.test");
const QString kNowhere = QStringLiteral("nowhere.invalid");

QString server(const QString &host) {
    return QStringLiteral("stun:") + host + QStringLiteral(":19302");
}

} // namespace

// The STUN host names of the settings are looked up once, at sign-in, and handed to every call
// by address; a name that does not resolve is left out at once; the answer is asked again when
// it is old; an address goes through untouched.
class TstStunHostResolver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesLookedUpOnceAcrossCalls() {
        ManualClockScope time;
        ScriptedLookup lookup;
        StunHostResolver resolver(lookup.function());
        const QStringList servers{server(kA), server(kB)};
        resolver.setServers(servers);
        QCOMPARE(lookup.asked, QStringList({kA, kB}));
        QVERIFY(lookup.answer(kA, {QStringLiteral("203.0.113.10")}));
        // IPv4 first, whatever order the resolver gives
        QVERIFY(lookup.answer(kB, {QStringLiteral("2001:db8::2"), QStringLiteral("198.51.100.2")}));
        const QStringList numeric{QStringLiteral("stun:203.0.113.10:19302"),
                                  QStringLiteral("stun:198.51.100.2:19302")};
        for (int call = 0; call < 3; ++call) {
            QCOMPARE(resolver.resolve(servers), numeric);
            time.clock.advance(60 * 1000);
        }
        resolver.setServers(servers); // signed in again: the names are known
        QCOMPARE(resolver.resolve(servers), numeric);
        QCOMPARE(lookup.asked.size(), 2);
    }

    void unresolvableLeftOutAtOnce_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("does not resolve") << "empty";
        QTest::newRow("still looking") << "open";
        QTest::newRow("past its deadline, then a late answer") << "late";
    }

    // The call goes on with the servers that have an address, without waiting; the name is asked
    // again later and joins the calls once it resolves.
    void unresolvableLeftOutAtOnce() {
        QFETCH(QString, how);
        ManualClockScope time;
        ScriptedLookup lookup;
        StunHostResolver resolver(lookup.function());
        const QStringList servers{server(kNowhere), server(kB)};
        resolver.setServers(servers);
        QVERIFY(lookup.answer(kB, {QStringLiteral("198.51.100.2")}));
        if (how == u"empty")
            QVERIFY(lookup.answer(kNowhere, {}));
        if (how == u"late") {
            time.clock.advance(StunHostResolver::lookupDeadlineMs);
            QVERIFY(lookup.answer(kNowhere, {QStringLiteral("192.0.2.99")}));
        }
        const QStringList onlyB{QStringLiteral("stun:198.51.100.2:19302")};
        QCOMPARE(resolver.resolve(servers), onlyB);

        // Asked again retryMs after it failed (at once, or at its deadline).
        lookup.pending.clear();
        const qint64 retry =
            StunHostResolver::retryMs + (how == u"empty" ? 0 : StunHostResolver::lookupDeadlineMs);
        time.clock.advance(retry - time.clock.monotonicMs());
        QCOMPARE(lookup.asked.count(kNowhere), 2);
        QVERIFY(lookup.answer(kNowhere, {QStringLiteral("192.0.2.7")}));
        QCOMPARE(resolver.resolve(servers), QStringList({QStringLiteral("stun:192.0.2.7:19302"),
                                                         QStringLiteral("stun:198.51.100.2:19302")}));
    }

    // An answer serves refreshMs; then the name is asked again in the background while the old
    // address still serves the calls. A failed refresh keeps the last address and asks sooner.
    void refreshAfterExpiry() {
        ManualClockScope time;
        ScriptedLookup lookup;
        StunHostResolver resolver(lookup.function());
        const QStringList servers{server(kA)};
        resolver.setServers(servers);
        QVERIFY(lookup.answer(kA, {QStringLiteral("203.0.113.10")}));
        time.clock.advance(StunHostResolver::refreshMs - 1);
        QCOMPARE(lookup.asked.size(), 1);
        time.clock.advance(1);
        QCOMPARE(lookup.asked.size(), 2);
        QCOMPARE(resolver.resolve(servers), QStringList{QStringLiteral("stun:203.0.113.10:19302")});
        QVERIFY(lookup.answer(kA, {QStringLiteral("203.0.113.20")}));
        QCOMPARE(resolver.resolve(servers), QStringList{QStringLiteral("stun:203.0.113.20:19302")});

        time.clock.advance(StunHostResolver::refreshMs);
        QVERIFY(lookup.answer(kA, {}));
        QCOMPARE(resolver.resolve(servers), QStringList{QStringLiteral("stun:203.0.113.20:19302")});
        time.clock.advance(StunHostResolver::retryMs);
        QCOMPARE(lookup.asked.size(), 4);
    }

    void addressesPassThroughWithoutLookup_data() {
        QTest::addColumn<QString>("server");
        QTest::newRow("IPv4") << "stun:127.0.0.5:19302";
        QTest::newRow("IPv6") << "stun:[2001:db8::5]:3478";
        QTest::newRow("with slashes") << "stun://192.0.2.1:19302";
        QTest::newRow("not a STUN server") << "turn:turn.example.test:3478";
    }

    void addressesPassThroughWithoutLookup() {
        QFETCH(QString, server);
        ManualClockScope time;
        ScriptedLookup lookup;
        StunHostResolver resolver(lookup.function());
        resolver.setServers({server});
        QCOMPARE(resolver.resolve({server}), QStringList{server});
        QVERIFY(lookup.asked.isEmpty());
        QCOMPARE(time.clock.activeTimerCount(), 0);
    }

    // A sign-in with other hosts forgets the old ones: no address, no more lookups.
    void serversNoLongerListedAreForgotten() {
        ManualClockScope time;
        ScriptedLookup lookup;
        StunHostResolver resolver(lookup.function());
        resolver.setServers({server(kA)});
        QVERIFY(lookup.answer(kA, {QStringLiteral("203.0.113.10")}));
        resolver.setServers({server(kB)});
        QVERIFY(resolver.resolve({server(kA)}).isEmpty());
        time.clock.advance(2 * StunHostResolver::refreshMs);
        QCOMPARE(lookup.asked.count(kA), 1);
    }

    // The system's resolver: a name it knows, and one that is reserved never to resolve.
    void systemLookup() {
        StunHostResolver resolver;
        const QStringList servers{server(kNowhere), server(QStringLiteral("localhost"))};
        resolver.setServers(servers);
        QTRY_VERIFY_WITH_TIMEOUT(!resolver.resolve(servers).isEmpty(),
                                 StunHostResolver::lookupDeadlineMs * 2);
        QCOMPARE(resolver.resolve(servers), QStringList{QStringLiteral("stun:127.0.0.1:19302")});
    }

    // A real session given the resolved list: the name before it that does not resolve no longer
    // takes the ICE agent's one STUN server, so the offer carries the server-reflexive candidate.
    void sessionAsksTheResolvedServer() {
        StunStandIn stun(StunStandIn::Mode::Answer);
        QVERIFY(stun.start());
        ScriptedLookup lookup;
        StunHostResolver resolver(lookup.function());
        const QStringList servers{server(kNowhere), server(kA)};
        resolver.setServers(servers);
        QVERIFY(lookup.answer(kNowhere, {}));
        QVERIFY(lookup.answer(kA, {stun.host()}));

        marvik::media::GstMediaEngine::Options tone;
        tone.devices = marvik::media::GstMediaEngine::Devices::TestTone;
        marvik::media::GstMediaEngine media(tone);
        marvik::media::MediaConfig config;
        config.iceServers = resolver.resolve(servers);
        config.localAddresses = {QStringLiteral("127.0.0.1")};
        QCOMPARE(config.iceServers, QStringList{server(stun.host())});
        std::unique_ptr<marvik::media::MediaSession> session = media.createSession(nullptr, config);
        QSignalSpy offered(session.get(), &marvik::media::MediaSession::localDescriptionReady);
        session->createOffer();
        QVERIFY(offered.wait(15000));
        const QString offer = offered.first().first().toString();
        QVERIFY2(offer.contains(QStringLiteral(" %1 ").arg(stun.mappedAddress.toString())) &&
                     offer.contains(QLatin1String(" typ srflx ")),
                 qPrintable(offer));
        QVERIFY(stun.answers() >= 1);
        session->close();
    }
};

QTEST_GUILESS_MAIN(TstStunHostResolver)
#include "tst_stun_host_resolver.moc"
