/*
 * Runs rtpengine as a child process and speaks its ng control protocol over UDP on loopback. start
 * chooses the ports, launches the process and pings it through command until it answers; legs uses
 * the same command to read a call's packet counters. A failed start leaves its reason in m_error,
 * whereas command and legs report failure by an empty result alone. Waiting for a reply runs the
 * event loop, so other handlers of the test may run in the meantime.
 */
#include "rtpengine_fixture.h"

#include "free_ports.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>
#include <QUdpSocket>
#include <QUuid>

namespace {

// Its media ports: a block of this many, apart from the ports the system hands out (the ICE
// agents take theirs there) and from the desk phones' (freeUdpPorts).
constexpr int kRtpPortBlock = 200;
// The whole range lies below 32768, where Linux's ephemeral ports begin by default.
constexpr int kRtpPortsFrom = 20000;
constexpr int kRtpPortsTo = 32000;

// Searches PATH first, then the two system folders, as /usr/sbin is often missing from an ordinary
// user's PATH.
QString rtpengineBinary() {
    const QString found = QStandardPaths::findExecutable(QStringLiteral("rtpengine"));
    return found.isEmpty()
               ? QStandardPaths::findExecutable(QStringLiteral("rtpengine"),
                                                {QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin")})
               : found;
}

} // namespace

RtpengineFixture::RtpengineFixture() = default;

RtpengineFixture::~RtpengineFixture() {
    stop();
}

bool RtpengineFixture::available() {
    return !rtpengineBinary().isEmpty();
}

bool RtpengineFixture::start() {
    // Starting a running instance again changes nothing, so several tests can share one fixture.
    if (isRunning())
        return true;
    if (!available()) {
        m_error = QStringLiteral("rtpengine is not installed (Debian package rtpengine-daemon)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no folder for rtpengine's log");
        return false;
    }
    // Chosen once and kept over stop and start, so that a Kamailio already given ngPort() still
    // finds rtpengine after a restart.
    if (m_ngPort == 0)
        m_ngPort = marvik::test::freeUdpPort();
    // Doubling the random number keeps the first port even, the usual place for RTP with RTCP on
    // the odd port above. (32000 - 20000 - 200) / 2 is 5900, so the block starts between 20000 and
    // 31798 and ends at 31997 at the latest.
    const int portMin = kRtpPortsFrom + 2 * QRandomGenerator::global()->bounded(
                                                (kRtpPortsTo - kRtpPortsFrom - kRtpPortBlock) / 2);
    // Appended to, so the log of an earlier run survives a restart of the same fixture. rtpengine
    // logs to stderr, which the merged channels bring into this file.
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("rtpengine.log")), QIODevice::Append);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // No configuration file: the system's one would add its own control and HTTP ports.
    m_process.start(rtpengineBinary(), {QStringLiteral("--config-file=none"), QStringLiteral("--foreground"),
                                        QStringLiteral("--log-stderr"), QStringLiteral("--log-level=6"),
                                        QStringLiteral("--table=-1"), QStringLiteral("--interface=127.0.0.1"),
                                        QStringLiteral("--listen-ng=127.0.0.1:%1").arg(m_ngPort),
                                        QStringLiteral("--port-min=%1").arg(portMin),
                                        QStringLiteral("--port-max=%1").arg(portMin + kRtpPortBlock - 1)});
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("rtpengine did not start: ") + m_process.errorString();
        return false;
    }
    // A started process may not have opened its control port yet, and a datagram sent too early is
    // lost, so the ping is repeated: 50 tries of 200 ms, about 10 s at most. The state is checked
    // each time to report an early exit at once, with its log.
    for (int i = 0; i < 50; ++i) {
        if (m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("rtpengine exited:\n") + log();
            return false;
        }
        if (command({{QStringLiteral("command"), QStringLiteral("ping")}}, 200)
                .value(QStringLiteral("result")) == QStringLiteral("pong"))
            return true;
    }
    m_error = QStringLiteral("rtpengine never answered a ping on port %1:\n%2").arg(m_ngPort).arg(log());
    return false;
}

void RtpengineFixture::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Up to 5 s to end in good order, then a kill. The control port and the log stay as they are
    // for a later start.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

bool RtpengineFixture::isRunning() const {
    return m_process.state() == QProcess::Running;
}

QString RtpengineFixture::log() const {
    QFile f(m_dir.filePath(QStringLiteral("rtpengine.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!line.contains(QStringLiteral("command 'query'")) && !line.contains(QStringLiteral("to 'query'")))
            lines << line;
    return lines.join(u'\n');
}

QJsonObject RtpengineFixture::command(const QJsonObject &request, int timeoutMs) const {
    QUdpSocket socket;
    // Before the first start there is no port to send to, and the result is empty at once. Each
    // command binds a socket of its own to a port the system picks.
    if (m_ngPort == 0 || !socket.bind(QHostAddress::LocalHost, 0))
        return {};
    // A reply carries the request's cookie: a late reply to an earlier request is passed over.
    const QByteArray cookie = QUuid::createUuid().toByteArray(QUuid::Id128).left(12);
    // On the wire: the cookie of 12 hex digits, one space, then the compact JSON, such as
    // {"command":"ping"}.
    const QByteArray datagram = cookie + ' ' + QJsonDocument(request).toJson(QJsonDocument::Compact);
    if (socket.writeDatagram(datagram, QHostAddress::LocalHost, quint16(m_ngPort)) != datagram.size())
        return {};
    QJsonObject reply;
    (void)QTest::qWaitFor(
        [&] {
            // Takes all waiting datagrams in one go, so that a late reply lying in front does not
            // hide the right one.
            while (socket.hasPendingDatagrams()) {
                const QByteArray data = socket.receiveDatagram().data();
                if (data.startsWith(cookie + ' '))
                    reply = QJsonDocument::fromJson(data.mid(cookie.size() + 1)).object();
            }
            // A reply that is not a JSON object, or an empty one, counts as none: the wait goes on
            // until the time is up.
            return !reply.isEmpty();
        },
        timeoutMs);
    return reply;
}

QList<RtpengineFixture::Leg> RtpengineFixture::legs(const QString &callId) const {
    const QJsonObject reply =
        command({{QStringLiteral("command"), QStringLiteral("query")}, {QStringLiteral("call-id"), callId}});
    QList<Leg> result;
    if (reply.value(QStringLiteral("result")) != QStringLiteral("ok"))
        return result;
    const QJsonObject tags = reply.value(QStringLiteral("tags")).toObject();
    // QJsonObject iterates in the order of its keys, so the legs are not sorted by who called.
    // Pick a side by its tag or protocol, not by its position.
    for (auto it = tags.constBegin(); it != tags.constEnd(); ++it) {
        const QJsonObject side = it.value().toObject();
        Leg leg;
        leg.tag = side.value(QStringLiteral("tag")).toString();
        for (const QJsonValue &media : side.value(QStringLiteral("medias")).toArray()) {
            leg.protocol = media.toObject().value(QStringLiteral("protocol")).toString();
            // Packets add up over all streams of all media, so streams with 50 and 3 packets give
            // 53, while protocol keeps the value of the last medium.
            for (const QJsonValue &stream : media.toObject().value(QStringLiteral("streams")).toArray())
                leg.packets += stream.toObject()
                                   .value(QStringLiteral("stats"))
                                   .toObject()
                                   .value(QStringLiteral("packets"))
                                   .toInteger();
        }
        result << leg;
    }
    return result;
}
