/*
 * Checks complete calls between two engines: sign-in over WSS, then an answered call, a cancelled
 * one and a rejected one. The parent process starts the server and then itself again as the peer,
 * whose text reports are parsed into peerState while commands go back as button names. Local
 * results are read straight from engine A, remote ones are polled through those reports, and some
 * are confirmed in the server's log. Both engines and the server live for the whole run, so a case
 * must leave both navigators at depth 1 before the next one dials.
 */
#include "engine_world.h"
#include "kamailio_fixture.h"

#include "core/get.h"

#include <QApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <iostream>

// Two calling engines, each in its own process (the engine, its screens and the preference store
// are one per process), register through Kamailio on loopback and call each other with real
// WebRTC audio from the test tone. This process is engine A; engine B is this same program
// started with MARVIK_CALLING_PEER, driven over stdin and reporting its state on stdout.

namespace {

// Engine B: prints "state depth=.. top=.. status=.. number=.. registered=.. tone=.." (texts
// percent-encoded) every 100 ms,
// and clicks what stdin names ("rejectButton", "acceptButton", "hangupButton").
int runPeer(int argc, char **argv) {
    QApplication app(argc, argv);
    EngineWorld world;
    world.build(qEnvironmentVariable("MARVIK_PEER_CA"));
    world.signIn(qEnvironmentVariable("MARVIK_PEER_USER"), qEnvironmentVariable("MARVIK_PEER_PASSWORD"),
                 QUrl(qEnvironmentVariable("MARVIK_PEER_WSS")), qEnvironmentVariable("MARVIK_PEER_DOMAIN"));
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&world] {
        // Percent-encoding keeps a space inside a text from splitting it, since the reader cuts
        // the line at spaces: "00:02" travels as "00%3A02" and is decoded on the other side.
        std::printf("state depth=%d top=%s status=%s number=%s registered=%d tone=%lld\n",
                    world.navigator->depth(), QUrl::toPercentEncoding(world.topPage()).constData(),
                    QUrl::toPercentEncoding(world.status()).constData(),
                    QUrl::toPercentEncoding(world.number()).constData(), int(world.engine->registered()),
                    static_cast<long long>(world.adapter->receivedAudioBuffers()));
        // Stdout is a pipe here and would be block-buffered, so without the flush the parent would
        // see the states late and in bursts.
        std::fflush(stdout);
    });
    report.start(100);
    // Descriptor 0 is stdin. The notifier lets the event loop go on serving the call and the
    // reports between commands instead of blocking in a read.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&world, &app] {
        std::string line;
        // End of input means the parent closed the pipe or is gone, so the peer leaves instead of
        // staying behind on its own.
        if (!std::getline(std::cin, line)) {
            app.quit();
            return;
        }
        const QString command = QString::fromStdString(line).trimmed();
        if (command == QStringLiteral("quit"))
            app.quit();
        else
            world.click(command);
    });
    const int code = app.exec();
    // The navigator goes before the contents of Get, and both while the QApplication is still
    // alive, because widgets must not outlive it.
    world.navigator.reset();
    Get::reset();
    return code;
}

} // namespace

class TstCallingKamailio : public QObject {
    Q_OBJECT
private:
    KamailioFixture kamailio;
    EngineWorld a;
    QProcess peer;
    QMap<QString, QString> peerState;

    // Takes in whole lines; a half-received one stays in the process buffer until its end arrives.
    // Newer reports replace older ones, so after the loop peerState holds the latest.
    void readPeer() {
        while (peer.canReadLine()) {
            const QString line = QString::fromUtf8(peer.readLine()).trimmed();
            if (!line.startsWith(QStringLiteral("state ")))
                continue;
            peerState.clear();
            // mid(6) drops "state "; a field such as "depth=2" then splits at index 5 into the key
            // "depth" and the value "2".
            for (const QString &field : line.mid(6).split(QLatin1Char(' '))) {
                const qsizetype eq = field.indexOf(QLatin1Char('='));
                if (eq > 0)
                    peerState.insert(field.left(eq), QUrl::fromPercentEncoding(field.mid(eq + 1).toUtf8()));
            }
        }
    }
    // Reads what is pending first, so a QTRY macro polling this sees fresh reports. Before the
    // first report the result is an empty string, which just keeps the poll going.
    QString peerValue(const QString &key) {
        readPeer();
        return peerState.value(key);
    }
    void tellPeer(const QString &command) {
        peer.write(command.toUtf8() + '\n');
        peer.waitForBytesWritten(1000);
    }

private Q_SLOTS:
    // The order matters: the users are added before the server starts, and the peer's environment
    // is filled afterwards from the addresses and certificate of the running fixture.
    void initTestCase() {
        QVERIFY2(KamailioFixture::available(), KamailioFixture::missing);
        QVERIFY(kamailio.addUser(QStringLiteral("07070001001"), QStringLiteral("pwA")));
        QVERIFY(kamailio.addUser(QStringLiteral("07070001002"), QStringLiteral("pwB")));
        QVERIFY2(kamailio.start(), qPrintable(kamailio.error()));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MARVIK_CALLING_PEER"), QStringLiteral("1"));
        env.insert(QStringLiteral("MARVIK_PEER_CA"), kamailio.caCertPath());
        env.insert(QStringLiteral("MARVIK_PEER_USER"), QStringLiteral("07070001002"));
        env.insert(QStringLiteral("MARVIK_PEER_PASSWORD"), QStringLiteral("pwB"));
        env.insert(QStringLiteral("MARVIK_PEER_WSS"), kamailio.wssUrl().toString());
        env.insert(QStringLiteral("MARVIK_PEER_DOMAIN"), kamailio.domain());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        peer.setProcessEnvironment(env);
        // Stderr is passed on to the console, while stdout has to stay readable for readPeer.
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(peer.waitForStarted(5000));

        a.build(kamailio.caCertPath());
        a.signIn(QStringLiteral("07070001001"), QStringLiteral("pwA"), kamailio.wssUrl(), kamailio.domain());
        QTRY_VERIFY_WITH_TIMEOUT(a.engine->registered(), 15000);
        // The handshake carries the engine's fixed Origin and Host, once each.
        const QStringList handshakes = kamailio.logLines(QStringLiteral("MARVIK handshake"));
        QVERIFY(!handshakes.isEmpty());
        QVERIFY2(handshakes.last().contains(QStringLiteral("host_count=1 host=[softphone.marvik.test:15568] "
                                                           "origin_count=1 origin=[softphone.marvik.test]")),
                 qPrintable(handshakes.last()));
        QTRY_COMPARE_WITH_TIMEOUT(peerValue(QStringLiteral("registered")), QStringLiteral("1"), 15000);
    }
    void cleanupTestCase() {
        if (peer.state() == QProcess::Running) {
            tellPeer(QStringLiteral("quit"));
            if (!peer.waitForFinished(10000))
                peer.kill();
        }
        a.navigator.reset();
        Get::reset();
    }

    void callAnsweredAndHungUp() {
        a.engine->call(QStringLiteral("07070001002"));
        QTRY_COMPARE_WITH_TIMEOUT(a.topPage(), QStringLiteral("softphoneCallingPage"), 15000);
        QCOMPARE(a.status(), QStringLiteral("전화 발신중입니다"));
        QTRY_COMPARE_WITH_TIMEOUT(peerValue(QStringLiteral("top")), QStringLiteral("softphoneCallInputPage"),
                                  15000);
        // Compared without polling: number and status travel in the same report line as top, so
        // once the ringing screen is seen they are there too.
        QCOMPARE(peerValue(QStringLiteral("number")), QStringLiteral("070-7000-1001"));
        QCOMPARE(peerValue(QStringLiteral("status")), QStringLiteral("전화가 왔습니다."));

        tellPeer(QStringLiteral("acceptButton"));
        QTRY_COMPARE_WITH_TIMEOUT(peerValue(QStringLiteral("top")), QStringLiteral("softphoneCallingPage"),
                                  15000);
        QTRY_VERIFY_WITH_TIMEOUT(a.engine->callConnected(), 15000);
        // Both clocks run.
        QTRY_COMPARE_WITH_TIMEOUT(a.status(), QStringLiteral("00:02"), 10000);
        // The peer's clock is seen through reports 100 ms apart, so a reading from 00:01 to 00:09
        // will do; 00:00 is shut out because it would not prove that time is running.
        QTRY_VERIFY_WITH_TIMEOUT(peerValue(QStringLiteral("status")).startsWith(QStringLiteral("00:0")) &&
                                     peerValue(QStringLiteral("status")) != QStringLiteral("00:00"),
                                 10000);
        // The tone flows both ways.
        QTRY_VERIFY_WITH_TIMEOUT(a.adapter->receivedAudioBuffers() > 20, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(peerValue(QStringLiteral("tone")).toLongLong() > 20, 15000);

        a.click(QStringLiteral("hangupButton"));
        // The local screens close within the click, hence the plain compare. Engine B learns of
        // the hang-up through the server and has to be polled.
        QCOMPARE(a.navigator->depth(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(peerValue(QStringLiteral("depth")), QStringLiteral("1"), 15000);
        QTRY_VERIFY(!kamailio.logLines(QStringLiteral("MARVIK request BYE from sip:07070001001")).isEmpty());
    }

    void callerCancelsWhileRinging() {
        a.engine->call(QStringLiteral("07070001002"));
        QTRY_COMPARE_WITH_TIMEOUT(peerValue(QStringLiteral("top")), QStringLiteral("softphoneCallInputPage"),
                                  15000);
        a.click(QStringLiteral("hangupButton"));
        QCOMPARE(a.navigator->depth(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(peerValue(QStringLiteral("depth")), QStringLiteral("1"), 15000);
        // B never answered, so the call ends with a CANCEL instead of the BYE of the answered
        // case.
        QTRY_VERIFY(!kamailio.logLines(QStringLiteral("MARVIK cancel reason [SIP ;cause=200]")).isEmpty());
    }

    void calleeRejects() {
        a.engine->call(QStringLiteral("07070001002"));
        QTRY_COMPARE_WITH_TIMEOUT(a.topPage(), QStringLiteral("softphoneCallingPage"), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(peerValue(QStringLiteral("top")), QStringLiteral("softphoneCallInputPage"),
                                  15000);
        tellPeer(QStringLiteral("rejectButton"));
        QTRY_COMPARE_WITH_TIMEOUT(peerValue(QStringLiteral("depth")), QStringLiteral("1"), 15000);
        // The news travels from B to A this time, so A's own depth is polled as well.
        QTRY_COMPARE_WITH_TIMEOUT(a.navigator->depth(), 1, 15000);
    }
};

int main(int argc, char **argv) {
    // Decided before a test object exists, so the peer runs no tests and cannot start a peer of
    // its own.
    if (qEnvironmentVariableIsSet("MARVIK_CALLING_PEER"))
        return runPeer(argc, argv);
    QApplication app(argc, argv);
    TstCallingKamailio test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_calling_kamailio.moc"
