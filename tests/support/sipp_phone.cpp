/*
 * Plays a desk phone by running SIPp as a child process for one call on the loopback address.
 * answer(), call() and offerOnlyG729() pick a scenario and go through run(), which writes the
 * tones, finds free ports, starts SIPp and returns once its SIP port is bound. For the two calling
 * scenarios the Call-ID is chosen here, so that tell() can send steps into the running call as
 * INFO requests over UDP. Afterwards waitForEnd() and succeeded() report how the process ended,
 * and log() collects what it wrote.
 */
#include "sipp_phone.h"

#include "free_ports.h"
#include "test_paths.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QUdpSocket>
#include <QUuid>

#include <cmath>
#include <numbers>

namespace {

QString sippBinary() {
    return QStandardPaths::findExecutable(QStringLiteral("sipp"));
}

QString scenarioPath(const QString &name) {
    return marvik::test::sourceDir() + QStringLiteral("/tests/support/sipp/") + name;
}

// 16 hex digits of a random UUID, used for Call-IDs, branches and tags that must not repeat.
QString sippToken() {
    return QUuid::createUuid().toString(QUuid::Id128).left(16);
}

// ITU-T G.711: a sample in µ-law and in A-law, segment by segment.
quint8 muLaw(qint16 pcm) {
    constexpr int bias = 0x84;
    constexpr int clip = 32635;
    const int sign = pcm < 0 ? 0x80 : 0x00;
    // Clipping at 32635 leaves room for the bias: 32635 + 132 = 32767 still fits 15 bits. The
    // sample is widened first, because -32768 has no positive counterpart in 16 bits.
    const int magnitude = std::min(std::abs(int(pcm)), clip) + bias;
    // The segment follows the highest set bit. For 1000 the magnitude is 1132, whose top bit is
    // 0x400, so the segment is 3; the mantissa is (1132 >> 6) & 15 = 1, and the inverted byte is
    // 0xCE. Silence, 0, ends in segment 0 and gives 0xFF.
    int segment = 7;
    for (int mask = 0x4000; segment > 0 && !(magnitude & mask); mask >>= 1)
        --segment;
    const int mantissa = (magnitude >> (segment + 3)) & 0x0F;
    return quint8(~(sign | (segment << 4) | mantissa));
}

quint8 aLaw(qint16 pcm) {
    const int sign = pcm >= 0 ? 0x80 : 0x00;
    // The complement maps -1 to 0 and -32768 to 32767, so negative samples fit the same range
    // without overflow.
    int magnitude = (pcm >= 0 ? int(pcm) : ~int(pcm)) >> 4; // 11 bits
    // Values up to 15 are kept as they are, in segment 0. Larger ones are halved until they lie in
    // 16 to 31: 1000 becomes 62, then 31 in segment 2, which packs to 0x2F; with the sign bit and
    // the XOR the byte is 0xFA.
    if (magnitude > 15) {
        int segment = 1;
        while (magnitude > 31) {
            magnitude >>= 1;
            ++segment;
        }
        magnitude = (segment << 4) | (magnitude - 16);
    }
    return quint8((sign | magnitude) ^ 0x55);
}

// One second of a 440 Hz tone at -10 dBFS, 8000 samples a second, in G.711.
QByteArray tone(quint8 (*encode)(qint16)) {
    QByteArray out(8000, Qt::Uninitialized);
    // 10362 is 32767 divided by the square root of 10, which is -10 dB. 440 whole periods fit into
    // the 8000 samples, so the end meets the start without a jump when the tone is repeated.
    for (int i = 0; i < out.size(); ++i)
        out[i] = char(encode(qint16(10362.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / 8000.0))));
    return out;
}

// Whether a socket is bound to 127.0.0.1:port over UDP, as the kernel lists them. Binding the
// port to find out would take it from the process that is about to.
bool udpPortBound(int port) {
    QFile f(QStringLiteral("/proc/net/udp"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local =
        QByteArrayLiteral("0100007F:") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    return f.readAll().contains(' ' + local + ' ');
}

// A missing file reads as empty text, so log() works before SIPp has written anything.
QString readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

SippPhone::SippPhone() {
    // SIPp's error channel joins its output, so both land in the sipp.out file that run() sets.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

SippPhone::~SippPhone() {
    // Ends SIPp while the members are still alive, so its folder is there until the process has
    // gone.
    stop();
}

bool SippPhone::available() {
    return !sippBinary().isEmpty();
}

bool SippPhone::writeTones() {
    for (const auto &[name, encode] :
         {std::pair{QStringLiteral("tone.pcmu"), &muLaw}, std::pair{QStringLiteral("tone.pcma"), &aLaw}}) {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(tone(encode)) < 0)
            return false;
    }
    return true;
}

// On false, m_error holds the reason. One process serves one call at a time; after it has ended,
// the same object can run again with new ports.
bool SippPhone::run(const QString &scenario, const QStringList &arguments) {
    if (m_process.state() != QProcess::NotRunning) {
        m_error = QStringLiteral("the phone is in a call already");
        return false;
    }
    if (!available()) {
        m_error = QStringLiteral("SIPp is not installed (Debian package sip-tester)");
        return false;
    }
    if (!m_dir.isValid() || !writeTones()) {
        m_error = QStringLiteral("no folder for the phone's tones and logs");
        return false;
    }
    m_sipPort = marvik::test::freeUdpPort();
    const int mediaPort = marvik::test::freeUdpPorts(4); // its RTP and RTCP, and SIPp's video pair
    const int controlPort = marvik::test::freeUdpPort();
    if (m_sipPort == 0 || mediaPort == 0 || controlPort == 0) {
        m_error = QStringLiteral("no free ports for the phone");
        return false;
    }
    // The tones are read from the working folder, where the logs go too. The global timeout
    // ends a phone the test forgot; every wait of the test itself is shorter.
    m_process.setWorkingDirectory(m_dir.path());
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("sipp.out")));
    // The caller's arguments come first, as the remote address leads SIPp's command line. "-m 1"
    // ends SIPp after one call, "-timeout_error" turns the global timeout into a failure that
    // succeeded() can see, and "-nostdin" keeps it from waiting for keys.
    m_process.start(sippBinary(), arguments + QStringList{QStringLiteral("-sf"),
                                                          scenarioPath(scenario),
                                                          QStringLiteral("-i"),
                                                          QStringLiteral("127.0.0.1"),
                                                          QStringLiteral("-p"),
                                                          QString::number(m_sipPort),
                                                          QStringLiteral("-mi"),
                                                          QStringLiteral("127.0.0.1"),
                                                          QStringLiteral("-mp"),
                                                          QString::number(mediaPort),
                                                          QStringLiteral("-cp"),
                                                          QString::number(controlPort),
                                                          QStringLiteral("-key"),
                                                          QStringLiteral("phone"),
                                                          QStringLiteral("0212345678"),
                                                          QStringLiteral("-m"),
                                                          QStringLiteral("1"),
                                                          QStringLiteral("-timeout"),
                                                          QStringLiteral("120s"),
                                                          QStringLiteral("-timeout_error"),
                                                          QStringLiteral("-nostdin"),
                                                          QStringLiteral("-trace_msg"),
                                                          QStringLiteral("-message_file"),
                                                          m_dir.filePath(QStringLiteral("messages.log")),
                                                          QStringLiteral("-trace_err"),
                                                          QStringLiteral("-error_file"),
                                                          m_dir.filePath(QStringLiteral("errors.log"))});
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("SIPp did not start: ") + m_process.errorString();
        return false;
    }
    // It binds its port once it has read the scenario: a phone that answers must be there
    // before the call. The event loop runs meanwhile: the suite's own sockets go on.
    if (QTest::qWaitFor([this] { return m_process.state() != QProcess::Running || udpPortBound(m_sipPort); },
                        5000) &&
        m_process.state() == QProcess::Running)
        return true;
    // Reached when SIPp quit early, for example over a scenario it could not read, or when 5
    // seconds passed. The log is added because SIPp's own message tells which.
    m_error = QStringLiteral("SIPp never took its port %1:\n%2").arg(m_sipPort).arg(log());
    return false;
}

bool SippPhone::answer() {
    // The caller chooses the Call-ID here, so none is known and tell() returns false for this
    // scenario.
    m_callId.clear();
    m_told = 0;
    return run(QStringLiteral("desk_phone_answers.xml"), {});
}

bool SippPhone::call(const QString &user, int proxyPort) {
    return run(QStringLiteral("desk_phone_calls.xml"), callArguments(user, proxyPort));
}

bool SippPhone::offerOnlyG729(const QString &user, int proxyPort) {
    return run(QStringLiteral("desk_phone_offers_g729.xml"), callArguments(user, proxyPort));
}

QStringList SippPhone::callArguments(const QString &user, int proxyPort) {
    // SIPp numbers its calls from 1 in the Call-ID: the phone makes one.
    const QString stem = sippToken();
    m_callId = stem + QStringLiteral("-1@127.0.0.1");
    m_told = 0;
    // SIPp replaces %u with the call's number, so its first call gets exactly the m_callId stored
    // above. The address is where it sends the call, and "-s" sets the user it dials.
    return {QStringLiteral("127.0.0.1:%1").arg(proxyPort), QStringLiteral("-s"), user,
            QStringLiteral("-cid_str"), stem + QStringLiteral("-%u@127.0.0.1")};
}

// True means only that the datagram was sent whole. UDP gives no receipt, so a test has to watch
// the call itself to see the step take effect.
bool SippPhone::tell(Step step) {
    if (m_process.state() != QProcess::Running || m_callId.isEmpty())
        return false;
    const QString name = step == Step::Hold       ? QStringLiteral("hold")
                         : step == Step::Resume   ? QStringLiteral("resume")
                         : step == Step::OnlyPcma ? QStringLiteral("pcma")
                                                  : QStringLiteral("bye");
    QUdpSocket socket;
    // Bound before the request is written, because the Via header names this port. Port 0 lets the
    // system pick a free one.
    if (!socket.bind(QHostAddress::LocalHost, 0))
        return false;
    // SIPp finds the call by its Call-ID alone; the scenario answers nothing.
    ++m_told;
    // Each arg() call fills the lowest markers left, so the values must stay in the order of %1 to
    // %7; the call with three values fills %3 to %5 in one go. CSeq rises by one with each step:
    // the first INFO of a call has 1, the next 2.
    const QByteArray request = QStringLiteral("INFO sip:phone@127.0.0.1:%1 SIP/2.0\r\n"
                                              "Via: SIP/2.0/UDP 127.0.0.1:%2;branch=z9hG4bK%3\r\n"
                                              "Max-Forwards: 70\r\n"
                                              "From: <sip:test@127.0.0.1>;tag=%4\r\n"
                                              "To: <sip:phone@127.0.0.1>\r\n"
                                              "Call-ID: %5\r\n"
                                              "CSeq: %6 INFO\r\n"
                                              "X-Step: %7\r\n"
                                              "Content-Length: 0\r\n\r\n")
                                   .arg(m_sipPort)
                                   .arg(socket.localPort())
                                   .arg(sippToken(), sippToken(), m_callId)
                                   .arg(m_told)
                                   .arg(name)
                                   .toUtf8();
    return socket.writeDatagram(request, QHostAddress::LocalHost, quint16(m_sipPort)) == request.size();
}

// Keeps the event loop running, so the agent and the servers of the test can finish the call.
// False when SIPp is still running after timeoutMs.
bool SippPhone::waitForEnd(int timeoutMs) {
    return QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
}

// SIPp exits with 0 only when its call went through the scenario. False while it is still running,
// so wait for the end first.
bool SippPhone::succeeded() const {
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit &&
           m_process.exitCode() == 0;
}

// Does nothing when SIPp has already ended, so calling it twice is fine. It asks politely first
// and kills after 5 seconds; these waits block and do not run the event loop.
void SippPhone::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

// Can be read while SIPp is still running, since the text comes from its files and not from the
// process.
QString SippPhone::log() const {
    return QStringLiteral("--- SIPp output\n") + readAll(m_dir.filePath(QStringLiteral("sipp.out"))) +
           QStringLiteral("--- SIPp errors\n") + readAll(m_dir.filePath(QStringLiteral("errors.log"))) +
           QStringLiteral("--- SIP messages\n") + readAll(m_dir.filePath(QStringLiteral("messages.log")));
}
