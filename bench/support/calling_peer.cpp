/*
 * Runs a second engine in a child process and steers it from the bench. start() launches the
 * bench's own executable with the server's details in the environment; in the child,
 * isCallingPeer() sees them and runCallingPeer() signs in, obeys commands from stdin and reports
 * its state on stdout. The parent writes commands with tell() and reads the reports with value().
 */
#include "calling_peer.h"

#include "engine_world.h"
#include "kamailio_fixture.h"

#include "core/get.h"
#include "wiring.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <iostream>

bool isCallingPeer() {
    return qEnvironmentVariableIsSet("MARVIK_CALLING_PEER");
}

// Reports "state depth=.. registered=.. connected=.." on stdout every 50 ms.
int runCallingPeer(int argc, char **argv) {
    QApplication app(argc, argv);
    Wiring::install();
    EngineWorld world;
    world.build(qEnvironmentVariable("MARVIK_PEER_CA"));
    world.signIn(callingPeerNumber, callingPeerPassword, QUrl(qEnvironmentVariable("MARVIK_PEER_WSS")),
                 qEnvironmentVariable("MARVIK_PEER_DOMAIN"));
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&world] {
        std::printf("state depth=%d registered=%d connected=%d\n", world.navigator->depth(),
                    int(world.engine->registered()), int(world.engine->callConnected()));
        // Stdout is a pipe here and therefore buffered in blocks; without the flush the parent
        // would get the reports late and in bulk.
        std::fflush(stdout);
    });
    report.start(50);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&world, &app] {
        std::string line;
        // End of input, as when the parent has gone, ends the peer just like "quit".
        if (!std::getline(std::cin, line)) {
            app.quit();
            return;
        }
        const QString command = QString::fromStdString(line).trimmed();
        if (command == u"quit")
            app.quit();
        else if (command.startsWith(QStringLiteral("call ")))
            world.engine->call(command.mid(5));
        else if (command == u"hangup")
            world.click(QStringLiteral("hangupButton"));
    });
    const int code = app.exec();
    // Both are released while the application still exists; world itself goes before app, being
    // declared after it.
    world.navigator.reset();
    Get::reset();
    return code;
}

bool CallingPeer::start(const KamailioFixture &kamailio) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MARVIK_CALLING_PEER"), QStringLiteral("1"));
    env.insert(QStringLiteral("MARVIK_PEER_CA"), kamailio.caCertPath());
    env.insert(QStringLiteral("MARVIK_PEER_WSS"), kamailio.wssUrl().toString());
    env.insert(QStringLiteral("MARVIK_PEER_DOMAIN"), kamailio.domain());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(env);
    // The child's errors show up on the bench's stderr, while its stdout stays readable for
    // value().
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), {});
    return m_process.waitForStarted(5000);
}

void CallingPeer::tell(const QString &command) {
    m_process.write(command.toUtf8() + '\n');
    m_process.waitForBytesWritten(1000);
}

// Reads the lines that have arrived, without waiting, and keeps the last report: after "state
// depth=2 registered=1 connected=0", "depth" gives "2". Before the first report the result is an
// empty string.
QString CallingPeer::value(const QString &key) {
    while (m_process.canReadLine()) {
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        if (!line.startsWith(QStringLiteral("state ")))
            continue;
        m_state.clear();
        for (const QString &field : line.mid(6).split(u' ')) {
            const qsizetype eq = field.indexOf(u'=');
            if (eq > 0)
                m_state.insert(field.left(eq), field.mid(eq + 1));
        }
    }
    return m_state.value(key);
}

void CallingPeer::stop() {
    if (m_process.state() != QProcess::Running)
        return;
    tell(QStringLiteral("quit"));
    // A peer that has not quit within 10 s is killed.
    if (!m_process.waitForFinished(10000))
        m_process.kill();
}
