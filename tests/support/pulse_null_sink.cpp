/*
 * Starts a private PulseAudio server with a null sink, points this process at it through
 * environment variables, and records the sink's monitor with parec into m_samples. The measuring
 * methods read that buffer as 16-bit samples and count positions in samples, not bytes. Audio is
 * appended by a signal handler, so a test has to let the event loop run for the figures to move
 * on.
 */
#include "pulse_null_sink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

namespace {

constexpr const char *sinkName = "marvik_null";

// Asks the process to quit and kills it when it has not done so within 3 s. A process that never
// started is passed over, so the destructor also works after a start that failed halfway.
void end(QProcess &process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

} // namespace

PulseNullSink::~PulseNullSink() {
    // The capture ends before the server it is connected to. The variables below are removed, not
    // set back to what they held before start.
    end(m_capture);
    end(m_server);
    qunsetenv("PULSE_SERVER");
    qunsetenv("PULSE_CLIENTCONFIG");
}

bool PulseNullSink::start(QString *error) {
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Nothing of this process may start a server of its own when ours is not there.
    const QString clientConfig = m_dir.filePath(QStringLiteral("client.conf"));
    QFile config(clientConfig);
    if (!config.open(QIODevice::WriteOnly) || config.write("autospawn = no\n") < 0) {
        *error = QStringLiteral("cannot write ") + clientConfig;
        return false;
    }
    // Closing flushes the buffered text to disk, so that a client which opens the file finds the
    // setting in it.
    config.close();
    const QString socket = m_dir.filePath(QStringLiteral("native"));
    const QString server = QStringLiteral("unix:") + socket;

    // The server keeps everything it writes in the temporary folder, and its sink runs from start
    // to end: no idle exit, no suspend, no default modules.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_dir.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime);
    // Without the session bus address the server does not get in touch with the desktop session's
    // services.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_server.setProcessEnvironment(environment);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(
        QStringLiteral("pulseaudio"),
        {QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
         QStringLiteral("--use-pid-file=no"), QStringLiteral("--realtime=no"),
         QStringLiteral("--high-priority=no"), QStringLiteral("--log-target=stderr"),
         QStringLiteral("--log-level=error"), QStringLiteral("-L"),
         QStringLiteral("module-null-sink sink_name=") + QLatin1String(sinkName), QStringLiteral("-L"),
         QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    if (!m_server.waitForStarted(10000)) {
        *error = QStringLiteral("pulseaudio: ") + m_server.errorString() +
                 QStringLiteral(" (scripts/setup installs it)");
        return false;
    }
    // The modules load in order: once the socket is there, so is the sink.
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(socket) || m_server.state() != QProcess::Running; },
                         20000) ||
        m_server.state() != QProcess::Running) {
        *error = QStringLiteral("pulseaudio did not start");
        return false;
    }
    // Set once the server is up, so a server that fails to start leaves the environment as it was.
    // PulseAudio clients of this process, and child processes started from here on such as parec,
    // inherit both settings.
    qputenv("PULSE_SERVER", server.toLocal8Bit());
    qputenv("PULSE_CLIENTCONFIG", clientConfig.toLocal8Bit());

    // A chunk may end in the middle of a sample. The bytes are simply joined, and mark() rounds
    // down, so a half sample is not counted until its second byte arrives.
    QObject::connect(&m_capture, &QProcess::readyReadStandardOutput, &m_capture,
                     [this] { m_samples += m_capture.readAllStandardOutput(); });
    // Standard output stays piped because it carries the samples; only the error output goes to
    // the test's own.
    m_capture.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_capture.start(QStringLiteral("parec"),
                    {QStringLiteral("--server=") + server,
                     QStringLiteral("--device=") + QLatin1String(sinkName) + QStringLiteral(".monitor"),
                     QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                     QStringLiteral("--channels=1"), QStringLiteral("--rate=%1").arg(rate),
                     QStringLiteral("--latency-msec=20")});
    if (!m_capture.waitForStarted(10000)) {
        *error = QStringLiteral("parec: ") + m_capture.errorString() +
                 QStringLiteral(" (scripts/setup installs pulseaudio-utils)");
        return false;
    }
    // A running sink's monitor delivers silence at once.
    if (!QTest::qWaitFor([&] { return !m_samples.isEmpty() || m_capture.state() != QProcess::Running; },
                         20000) ||
        m_samples.isEmpty()) {
        *error = QStringLiteral("the capture of the null sink delivers nothing");
        return false;
    }
    return true;
}

// The index counts samples of two bytes: sample 3 is read from bytes 6 and 7. There is no bounds
// check, so callers keep the index from 0 to mark() - 1.
qint16 PulseNullSink::sample(qsizetype index) const {
    return qFromLittleEndian<qint16>(m_samples.constData() + 2 * index);
}

// Widened to int before qAbs, because -32768 has no positive counterpart in 16 bits. The limit
// itself is still silence: 500 is not sound, 501 and -501 are.
bool PulseNullSink::isSound(qint16 sample) {
    // Far above rounding noise, far below any tone a test plays.
    return qAbs(int(sample)) > 500;
}

// Adds up the loud samples one by one wherever they lie: 4000 of them at 8000 per second make 500
// ms. Samples near a tone's zero crossings count as silent, so the result falls somewhat short of
// the time the tone played. A negative mark counts from the beginning, and one at or past the end
// gives 0.
int PulseNullSink::soundMsSince(qsizetype from) const {
    qsizetype sound = 0;
    for (qsizetype i = qMax<qsizetype>(0, from); i < mark(); ++i)
        if (isSound(sample(i)))
            ++sound;
    return int(sound * 1000 / rate);
}

// Walks back from the newest sample to the last loud one: 1600 quiet samples give 200 ms. The few
// quiet samples of a zero crossing hardly matter, as 7 * 1000 / 8000 rounds down to 0. A capture
// without any sound returns its whole length.
int PulseNullSink::trailingSilenceMs() const {
    qsizetype silent = 0;
    for (qsizetype i = mark() - 1; i >= 0 && !isSound(sample(i)); --i)
        ++silent;
    return int(silent * 1000 / rate);
}
