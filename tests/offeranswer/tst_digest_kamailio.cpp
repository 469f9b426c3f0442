/*
 * Runs a real Kamailio with an edited configuration, lets a UserAgent register and call against
 * it, and then compares what Kamailio logged with what the agent traced. Each test first starts
 * the server through startKamailio, because the agent's settings take their address, domain and
 * certificate from the running fixture. From then on there are two sources of evidence: the
 * server's log lines, cut down to the credentials of each request, and the agent's traced
 * messages. The server is dropped after each row, so log and nonce counts begin anew.
 */
#include "kamailio_fixture.h"

#include "media/gst_media_engine.h"
#include "sip/session/call.h"
#include "sip/user_agent.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace marvik::sip;

namespace {

// A file that can't be opened gives an empty text, which startKamailio then rejects because none
// of its markers are in it.
QString readText(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// QFile::write returns -1 on error, so writing an empty text (0 bytes) still counts as success.
bool writeText(const QString &path, const QString &text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
}

// The value of one parameter of a Digest header, quoted or not: from 'Digest nonce="ab",
// nc=00000001' it gives ab for nonce and 00000001 for nc. The blank or comma required before the
// name keeps nonce from matching inside cnonce. The name goes into the pattern unescaped, so it
// must be a plain word. A parameter that is absent gives an empty string.
QString param(const QString &line, const QString &name) {
    const QRegularExpression re(QStringLiteral("[\\s,]%1=(\"([^\"]*)\"|[^,\\s\\]]*)").arg(name));
    const auto m = re.match(line);
    return m.captured(2).isEmpty() ? m.captured(1) : m.captured(2);
}

} // namespace

// Kamailio judges our answers with its nonce counts checked (modparam "nonce_count"): with MD5 and
// with SHA-256 challenges, a registration, its refreshes reusing the nonce, and an INVITE's proxy
// challenge; the qop="auth-int" challenge, which Kamailio cannot check itself, fails at once.
class TstDigestKamailio : public QObject {
    Q_OBJECT

private:
    // Holds the edited templates. It lives as long as the test object, and each startKamailio
    // overwrites its two files.
    QTemporaryDir m_templates;
    std::unique_ptr<KamailioFixture> m_kamailio;

    // The sandbox configuration with the auth module's settings for the row and every request's
    // credentials logged ("DIGEST <method> <Authorization><Proxy-Authorization>").
    bool startKamailio(const QString &modparams, const QString &flags) {
        QString cfg = readText(KamailioFixture::defaultTemplates() + QStringLiteral("/kamailio.cfg.in"));
        const QString tls = readText(KamailioFixture::defaultTemplates() + QStringLiteral("/tls.cfg.in"));
        const QString secret = QStringLiteral("modparam(\"auth\", \"secret\", \"@AUTH_SECRET@\")\n");
        const QString route = QStringLiteral("request_route {\n");
        const QString registerChallenge = QStringLiteral("auth_challenge(\"$td\", \"1\")");
        const QString inviteChallenge = QStringLiteral("proxy_challenge(\"$fd\", \"1\")");
        // QString::replace does nothing when its text isn't found, so a changed template would
        // start a server without the row's settings. Each marker is therefore checked before any
        // is replaced.
        for (const QString &marker : {secret, route, registerChallenge, inviteChallenge})
            if (!cfg.contains(marker)) {
                qWarning() << "the sandbox configuration no longer holds" << marker;
                return false;
            }
        // The secret and route lines stay and get text added after them. The log call becomes the
        // first statement of request_route, so a request is logged before the routing can
        // challenge or reject it. The two challenge calls only get other flags; with "1" they stay
        // as they were.
        cfg.replace(secret, secret + modparams)
            .replace(route, route + QStringLiteral("    xlog(\"L_INFO\", \"DIGEST $rm "
                                                   "$hdr(Authorization)$hdr(Proxy-Authorization)\\n\");\n"))
            .replace(registerChallenge, QStringLiteral("auth_challenge(\"$td\", \"%1\")").arg(flags))
            .replace(inviteChallenge, QStringLiteral("proxy_challenge(\"$fd\", \"%1\")").arg(flags));
        if (!writeText(m_templates.filePath(QStringLiteral("kamailio.cfg.in")), cfg) ||
            !writeText(m_templates.filePath(QStringLiteral("tls.cfg.in")), tls))
            return false;
        // The fixture exists only from here on. When a step above fails the pointer is still null,
        // which is why the tests check it before asking for the error text.
        m_kamailio = std::make_unique<KamailioFixture>(QStringLiteral("sip.marvik.test"), m_templates.path());
        // The user is added before the start, and a failure there skips the start.
        return m_kamailio->addUser(QStringLiteral("1001"), QStringLiteral("pw1001")) && m_kamailio->start();
    }

    // Needs a started fixture. The user and password must match the ones startKamailio adds, or
    // the answers would be refused for another reason than the one tested.
    UserAgentSettings settings() const {
        UserAgentSettings s;
        s.webSocketUrl = m_kamailio->wssUrl();
        s.sipUri = QStringLiteral("sip:1001@") + m_kamailio->domain();
        s.password = QStringLiteral("pw1001");
        s.trustedCas = {m_kamailio->caCertificate()};
        s.iceLocalAddresses = {QStringLiteral("127.0.0.1")};
        s.registerExpires = 2; // refreshed every second
        // A minute is longer than any single wait in these tests.
        s.reconnectMinMs = 60000;
        s.trace = true;
        return s;
    }

    // What Kamailio saw of method, in order: the credentials each request carried.
    QStringList credentials(const QString &method) {
        QStringList out;
        // The closing blank ends the method name, so that a longer name beginning the same way
        // doesn't match.
        const QString prefix = QStringLiteral("DIGEST ") + method + QLatin1Char(' ');
        // Whatever the log puts before the prefix is cut off with it. A request without
        // credentials leaves "<null><null>", one mark for each of the two headers.
        for (const QString &line : m_kamailio->logLines(prefix))
            out << line.mid(line.indexOf(prefix) + prefix.size());
        return out;
    }

    // Counts received messages that begin with start. Each entry of the spy holds the direction
    // first and the raw message second.
    static int received(const QSignalSpy &trace, const QByteArray &start) {
        int n = 0;
        for (const auto &t : trace)
            if (t.at(0).toString() == u"recv" && t.at(1).toByteArray().startsWith(start))
                ++n;
        return n;
    }

    // Calls 1002 with the test tone; the call's last event once it ended or failed.
    CallEvent callEnd(UserAgent &ua, marvik::media::MediaEngine &media) {
        marvik::media::MediaStreamPtr microphone;
        bool opened = false;
        media.openMicrophone(&ua, [&](marvik::media::MediaStreamPtr stream, const QString &) {
            microphone = std::move(stream);
            opened = true;
        });
        // Two ways to fail: no callback within 5 s, or a callback with a null stream. Both give a
        // default CallEvent.
        if (!QTest::qWaitFor([&opened] { return opened; }, 5000) || !microphone)
            return {};
        QList<CallEvent> events;
        // The context object of the connection below. It is declared after events and so destroyed
        // before it, which cuts the connection before the list the lambda writes to is gone.
        QObject scope;
        connect(&ua, &UserAgent::callEvent, &scope, [&events](Call *, const CallEvent &e) { events << e; });
        // The connection is already made, so an event sent during the call() itself is recorded
        // too.
        if (!ua.call(QStringLiteral("sip:1002@") + m_kamailio->domain(), microphone))
            return {};
        const bool ended = QTest::qWaitFor(
            [&events] {
                return !events.isEmpty() && (events.last().kind == CallEvent::Kind::Failed ||
                                             events.last().kind == CallEvent::Kind::Ended);
            },
            15000);
        // A call still going on after 15 s gives a default CallEvent, not its latest event.
        return ended ? events.last() : CallEvent{};
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip all the test functions.
    void initTestCase() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        QVERIFY(m_templates.isValid());
    }

    void cleanup() { m_kamailio.reset(); }

    void answered_data() {
        QTest::addColumn<QString>("modparams");
        QTest::addColumn<QString>("algorithm");
        // This row sets no algorithm, and the answers must then name MD5.
        QTest::newRow("MD5") << "modparam(\"auth\", \"nonce_count\", 1)\n"
                             << "MD5";
        QTest::newRow("SHA-256") << "modparam(\"auth\", \"nonce_count\", 1)\n"
                                    "modparam(\"auth\", \"algorithm\", \"SHA-256\")\n"
                                 << "SHA-256";
    }

    // One challenge for the registration: its refreshes reuse the nonce with nc going up, which
    // Kamailio takes only when each count is new; the INVITE answers its own proxy challenge and
    // goes on to the registrar's lookup (404: nobody is registered as 1002).
    void answered() {
        QFETCH(QString, modparams);
        QFETCH(QString, algorithm);
        QVERIFY2(startKamailio(modparams, QStringLiteral("1")),
                 qPrintable(m_kamailio ? m_kamailio->error() : QString()));
        marvik::media::GstMediaEngine::Options options;
        options.devices = marvik::media::GstMediaEngine::Devices::TestTone;
        marvik::media::GstMediaEngine media(options);
        UserAgent ua(&media);
        QSignalSpy trace(&ua, &UserAgent::traced);
        QSignalSpy registered(&ua, &UserAgent::registered);
        QSignalSpy failed(&ua, &UserAgent::registrationFailed);
        QVERIFY(ua.start(settings()));
        // Three registrations are the first one and two refreshes. A failure ends the wait early,
        // and the next line reports it.
        QTRY_VERIFY_WITH_TIMEOUT(registered.size() >= 3 || !failed.isEmpty(), 15000);
        QVERIFY(failed.isEmpty());
        // A refused count or nonce would bring another 401, so exactly one shows that the
        // refreshes passed at the first try.
        QCOMPARE(received(trace, "SIP/2.0 401"), 1);

        // Four requests: the bare one that is challenged and three with an answer. The log is
        // polled because a line may show up later than the reply.
        QTRY_VERIFY(credentials(QStringLiteral("REGISTER")).size() >= 4);
        const QStringList registers = credentials(QStringLiteral("REGISTER"));
        QCOMPARE(registers.first(), QStringLiteral("<null><null>"));
        const QString nonce = param(registers[1], QStringLiteral("nonce"));
        QVERIFY(!nonce.isEmpty());
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(param(registers[i], QStringLiteral("nonce")), nonce);
            // The count is eight hexadecimal digits padded with zeros: for i = 1 it is 00000001,
            // for i = 3 it is 00000003.
            QCOMPARE(param(registers[i], QStringLiteral("nc")),
                     QStringLiteral("%1").arg(i, 8, 16, QChar(u'0')));
            QCOMPARE(param(registers[i], QStringLiteral("algorithm")), algorithm);
            QCOMPARE(param(registers[i], QStringLiteral("qop")), QStringLiteral("auth"));
        }

        const CallEvent end = callEnd(ua, media);
        QCOMPARE(end.kind, CallEvent::Kind::Failed);
        QCOMPARE(end.statusCode, 404);
        const QStringList invites = credentials(QStringLiteral("INVITE"));
        QCOMPARE(invites.size(), 2);
        QCOMPARE(invites.first(), QStringLiteral("<null><null>"));
        // The first "<null>" is the missing Authorization header; the answer to a proxy challenge
        // stands in Proxy-Authorization.
        QVERIFY2(invites[1].startsWith(QStringLiteral("<null>Digest ")), qPrintable(invites[1]));
        // The count belongs to the nonce, so the proxy's own nonce starts at 1 again, whatever the
        // registration has used.
        QCOMPARE(param(invites[1], QStringLiteral("nc")), QStringLiteral("00000001"));
        QCOMPARE(param(invites[1], QStringLiteral("algorithm")), algorithm);
        ua.stop();
    }

    // Kamailio's qop="auth-int" (flags 2) leaves the entity hash out of its own check, so no
    // answer could pass: the registration and the call fail on the challenge with that reason,
    // and nothing goes out with an answer.
    void authIntOnlyFailsAtOnce() {
        QVERIFY2(startKamailio(QString(), QStringLiteral("2")),
                 qPrintable(m_kamailio ? m_kamailio->error() : QString()));
        marvik::media::GstMediaEngine::Options options;
        options.devices = marvik::media::GstMediaEngine::Devices::TestTone;
        marvik::media::GstMediaEngine media(options);
        UserAgent ua(&media);
        QSignalSpy trace(&ua, &UserAgent::traced);
        QSignalSpy failed(&ua, &UserAgent::registrationFailed);
        QVERIFY(ua.start(settings()));
        QVERIFY(failed.wait(15000));
        QCOMPARE(failed.first().at(0).toInt(), 401);
        QVERIFY2(failed.first().at(1).toString().contains(
                     QStringLiteral("unsupported quality of protection \"auth-int\"")),
                 qPrintable(failed.first().at(1).toString()));

        // The call is tried although the registration failed, which brings the INVITE to its own
        // challenge, a 407.
        const CallEvent end = callEnd(ua, media);
        QCOMPARE(end.kind, CallEvent::Kind::Failed);
        QCOMPARE(end.statusCode, 407);
        QVERIFY2(end.reason.contains(QStringLiteral("unsupported quality of protection")),
                 qPrintable(end.reason));
        // "Authorization:" is also the end of "Proxy-Authorization:", so one search covers both
        // headers.
        for (const auto &t : trace)
            if (t.at(0).toString() == u"send")
                QVERIFY(!t.at(1).toByteArray().contains("Authorization:"));
        // Only the bare request: the agent hasn't tried again, with or without credentials.
        QCOMPARE(credentials(QStringLiteral("REGISTER")).size(), 1);
        ua.stop();
    }
};

QTEST_GUILESS_MAIN(TstDigestKamailio)
#include "tst_digest_kamailio.moc"
