#include "kamailio_fixture.h"
#include "sip/user_agent.h"

#include <QSignalSpy>
#include <QTest>

using namespace marvik::sip;

// Registration through a real Kamailio on loopback.
class TestSipKamailio : public QObject {
    Q_OBJECT

private:
    KamailioFixture m_kamailio;

    UserAgentSettings settingsFor(const QString &user, const QString &password) {
        UserAgentSettings s;
        s.webSocketUrl = m_kamailio.wssUrl();
        s.hostHeader = QStringLiteral("softphone.marvik.test:15568");
        s.originHeader = QStringLiteral("softphone.marvik.test");
        s.sipUri = QStringLiteral("sip:%1@%2").arg(user, m_kamailio.domain());
        s.password = password;
        s.displayName = QStringLiteral("0212345678!0212345678");
        s.trustedCas = {m_kamailio.caCertificate()};
        s.reconnectMinMs = 200;
        s.reconnectMaxMs = 1000;
        return s;
    }

private Q_SLOTS:
    void initTestCase() {
        if (!KamailioFixture::available())
            QSKIP("kamailio with websocket and tls modules is not installed");
        QVERIFY(m_kamailio.addUser(QStringLiteral("1001"), QStringLiteral("pw1001")));
        QVERIFY(m_kamailio.addUser(QStringLiteral("1002"), QStringLiteral("pw1002")));
        QVERIFY2(m_kamailio.start(), qPrintable(m_kamailio.error()));
    }

    void registersWithOneHostAndOneOrigin() {
        UserAgent ua(nullptr);
        QSignalSpy registered(&ua, &UserAgent::registered);
        QVERIFY(ua.start(settingsFor(QStringLiteral("1001"), QStringLiteral("pw1001"))));
        QVERIFY(registered.wait(10000));
        QVERIFY(ua.isRegistered());
        const QStringList handshakes = m_kamailio.logLines(QStringLiteral("MARVIK handshake"));
        QVERIFY(!handshakes.isEmpty());
        QVERIFY2(handshakes.last().contains(
                     QStringLiteral("host_count=1 host=[softphone.marvik.test:15568] origin_count=1 "
                                    "origin=[softphone.marvik.test] protocol=[sip]")),
                 qPrintable(handshakes.last()));
        // 401 first, then the authorised REGISTER
        QTRY_COMPARE(m_kamailio.contacts(QStringLiteral("1001")).size(), 1);
        QVERIFY(m_kamailio.contacts(QStringLiteral("1001")).first().contains(QStringLiteral(".invalid")));

        QSignalSpy unregistered(&ua, &UserAgent::unregistered);
        ua.unregisterAccount();
        QVERIFY(unregistered.wait(5000));
        QTRY_VERIFY(m_kamailio.contacts(QStringLiteral("1001")).isEmpty());
    }

    void wrongPasswordFailsAfterOneRetry() {
        UserAgent ua(nullptr);
        QSignalSpy failed(&ua, &UserAgent::registrationFailed);
        QSignalSpy traced(&ua, &UserAgent::traced);
        UserAgentSettings s = settingsFor(QStringLiteral("1002"), QStringLiteral("wrong"));
        s.trace = true;
        QVERIFY(ua.start(s));
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.first().at(0).toInt(), 401);
        QTest::qWait(300);
        QCOMPARE(failed.size(), 1);
        int registers = 0;
        for (const auto &t : traced) {
            const QByteArray m = t.at(1).toByteArray();
            if (t.at(0).toString() == u"send" && m.startsWith("REGISTER"))
                ++registers;
            QVERIFY(!m.contains("response="));
        }
        QCOMPARE(registers, 2);
        QVERIFY(!ua.isRegistered());
    }

    void refreshKeepsTheBinding() {
        UserAgent ua(nullptr);
        QSignalSpy registered(&ua, &UserAgent::registered);
        UserAgentSettings s = settingsFor(QStringLiteral("1001"), QStringLiteral("pw1001"));
        s.registerExpires = 2;
        QVERIFY(ua.start(s));
        QVERIFY(registered.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(registered.size() >= 3, 8000);
        QCOMPARE(m_kamailio.contacts(QStringLiteral("1001")).size(), 1);
        ua.stop();
        QTRY_VERIFY(m_kamailio.contacts(QStringLiteral("1001")).isEmpty());
    }

    void reconnectsAndRegistersAfterRestart() {
        UserAgent ua(nullptr);
        QSignalSpy registered(&ua, &UserAgent::registered);
        QSignalSpy disconnected(&ua, &UserAgent::disconnected);
        QVERIFY(ua.start(settingsFor(QStringLiteral("1001"), QStringLiteral("pw1001"))));
        QVERIFY(registered.wait(10000));
        QVERIFY2(m_kamailio.restart(), qPrintable(m_kamailio.error()));
        QTRY_VERIFY_WITH_TIMEOUT(!disconnected.isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(registered.size() >= 2, 10000);
        QTRY_COMPARE(m_kamailio.contacts(QStringLiteral("1001")).size(), 1);
        ua.stop();
    }

    void untrustedCertificateIsRefused() {
        UserAgent ua(nullptr);
        QSignalSpy disconnected(&ua, &UserAgent::disconnected);
        QSignalSpy registered(&ua, &UserAgent::registered);
        UserAgentSettings s = settingsFor(QStringLiteral("1001"), QStringLiteral("pw1001"));
        auto other = TestCa::create(QStringLiteral("Somebody Else"));
        QVERIFY(other);
        s.trustedCas = {other->caCertificate()};
        QVERIFY(ua.start(s));
        QVERIFY(disconnected.wait(10000));
        QVERIFY2(disconnected.first().at(0).toString().contains(QStringLiteral("certificate")),
                 qPrintable(disconnected.first().at(0).toString()));
        QVERIFY(!ua.isConnected());
        QCOMPARE(registered.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSipKamailio)
#include "tst_sip_kamailio.moc"
