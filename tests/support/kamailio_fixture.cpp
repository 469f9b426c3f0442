/*
 * Runs a private Kamailio as a child process for tests. start() picks ports and a CA once, fills
 * the two templates into a temporary directory, launches the server there and polls until its
 * WebSocket port accepts a connection. Ports, CA and users outlive stop(), so a restart answers at
 * the same URL. While the server runs, changes to users, call controls and phone routes go through
 * rpc(), which calls kamcmd on the control socket in that directory. sendMessage() instead speaks
 * SIP over UDP to the trusted port.
 */
#include "kamailio_fixture.h"

#include "free_ports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>
#include <QUuid>

namespace {

// Serves both the checks in available() and @MODULE_DIR@ in the config, so the modules looked for
// are the ones loaded.
const char *kModuleDir = "/usr/lib/x86_64-linux-gnu/kamailio/modules";

QString kamailioBinary() {
    return QStandardPaths::findExecutable(QStringLiteral("kamailio"));
}

// The first 16 of a random UUID's 32 hex digits, used for the branch, tag and Call-ID so that no
// two requests look like a retransmission.
QString token() {
    return QUuid::createUuid().toString(QUuid::Id128).left(16);
}

// A file that cannot be opened reads as empty, which writeConfig() takes as a missing template.
QString readText(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool writeText(const QString &path, const QString &text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// Users end up inside a Kamailio string literal: keep them to safe characters.
bool safeValue(const QString &v) {
    // isLetterOrNumber() also accepts letters such as é, so the code point is held below 0x80 as
    // well.
    for (QChar c : v)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && !QStringLiteral("-_.!~*+").contains(c))
            return false;
    return !v.isEmpty();
}

} // namespace

KamailioFixture::KamailioFixture(const QString &domain, const QString &templateDir)
    : m_domain(domain), m_templateDir(templateDir) {
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Collects output whenever events are processed. log() and stop() read what is left in the
    // pipe.
    QObject::connect(&m_process, &QProcess::readyRead, [this] { m_log += m_process.readAll(); });
}

KamailioFixture::~KamailioFixture() {
    // The process has to end here: m_log is destroyed before m_process, and the readyRead handler
    // appends to it.
    stop();
}

bool KamailioFixture::available() {
    return !kamailioBinary().isEmpty() &&
           QFileInfo::exists(QString::fromLatin1(kModuleDir) + QStringLiteral("/websocket.so")) &&
           QFileInfo::exists(QString::fromLatin1(kModuleDir) + QStringLiteral("/tls.so"));
}

bool KamailioFixture::gatewayAvailable() {
    return available() &&
           QFileInfo::exists(QString::fromLatin1(kModuleDir) + QStringLiteral("/rtpengine.so"));
}

bool KamailioFixture::addUser(const QString &user, const QString &password) {
    if (!safeValue(user) || !safeValue(password)) {
        m_error = QStringLiteral("test users take letters, digits and -_.!~*+ only");
        return false;
    }
    // Recorded even when the server is running, so that the next start writes the user into the
    // config. Adding a known user replaces the password.
    m_users.insert(user, password);
    if (!isRunning())
        return true;
    bool ok = false;
    // "s:" keeps kamcmd from reading a numeric user or password as an integer.
    rpc({QStringLiteral("htable.sets"), QStringLiteral("users"), QStringLiteral("s:") + user,
         QStringLiteral("s:") + password},
        &ok);
    return ok;
}

// The value lives only in the running server's table. Unlike users, it is not kept here for the
// next start.
bool KamailioFixture::setCallControl(const QString &user, const QString &value) {
    if (!safeValue(user) || (!value.isEmpty() && !safeValue(value)) || !isRunning())
        return false;
    bool ok = false;
    if (value.isEmpty())
        rpc({QStringLiteral("htable.delete"), QStringLiteral("controls"), QStringLiteral("s:") + user}, &ok);
    else
        rpc({QStringLiteral("htable.sets"), QStringLiteral("controls"), QStringLiteral("s:") + user,
             QStringLiteral("s:") + value},
            &ok);
    return ok;
}

void KamailioFixture::useGateway(int rtpengineNgPort) {
    // A port other than 0 also switches the gateway on: start() then reserves a phone port and
    // defines WITH_GATEWAY.
    m_rtpenginePort = rtpengineNgPort;
}

bool KamailioFixture::routeToPhone(const QString &user, int port) {
    if (!safeValue(user) || port <= 0 || port > 65535 || m_rtpenginePort == 0 || !isRunning())
        return false;
    bool ok = false;
    rpc({QStringLiteral("htable.sets"), QStringLiteral("phones"), QStringLiteral("s:") + user,
         QStringLiteral("s:sip:%1@127.0.0.1:%2").arg(user).arg(port)},
        &ok);
    return ok;
}

bool KamailioFixture::writeConfig() {
    QString users;
    // One table assignment per user: 1001 with password secret becomes $sht(users=>1001) =
    // "secret"; in the config.
    for (auto it = m_users.cbegin(); it != m_users.cend(); ++it)
        users += QStringLiteral("    $sht(users=>%1) = \"%2\";\n").arg(it.key(), it.value());
    QString cfg = readText(m_templateDir + QStringLiteral("/kamailio.cfg.in"));
    QString tls = readText(m_templateDir + QStringLiteral("/tls.cfg.in"));
    if (cfg.isEmpty() || tls.isEmpty()) {
        m_error = QStringLiteral("Kamailio templates not found in ") + m_templateDir;
        return false;
    }
    // Drawn anew at each start, at most 13 digits in base 36.
    const QString secret = QString::number(QRandomGenerator::system()->generate64(), 36);
    cfg.replace(QStringLiteral("@DOMAIN@"), m_domain)
        .replace(QStringLiteral("@WSS_PORT@"), QString::number(m_port))
        .replace(QStringLiteral("@TRUSTED_PORT@"), QString::number(m_trustedPort))
        .replace(QStringLiteral("@PHONE_PORT@"), QString::number(m_phonePort))
        .replace(QStringLiteral("@RTPENGINE_PORT@"), QString::number(m_rtpenginePort))
        .replace(QStringLiteral("@MODULE_DIR@"), QString::fromLatin1(kModuleDir))
        .replace(QStringLiteral("@RUN_DIR@"), m_dir.path())
        .replace(QStringLiteral("@AUTH_SECRET@"), secret)
        .replace(QStringLiteral("@USERS@"), users);
    tls.replace(QStringLiteral("@KEY_FILE@"), m_ca->serverKeyPath())
        .replace(QStringLiteral("@CERT_FILE@"), m_ca->serverCertPath());
    return writeText(m_dir.filePath(QStringLiteral("kamailio.cfg")), cfg) &&
           writeText(m_dir.filePath(QStringLiteral("tls.cfg")), tls);
}

bool KamailioFixture::start() {
    if (isRunning())
        return true;
    if (!available()) {
        m_error = QString::fromLatin1(missing);
        return false;
    }
    // Made once and kept, so clients that already trust caCertificate() still accept the server
    // after a restart.
    if (!m_ca)
        m_ca = TestCa::create(QStringLiteral("Marvik Kamailio Test CA"));
    if (!m_ca || !m_dir.isValid()) {
        m_error = QStringLiteral("could not make the test CA");
        return false;
    }
    // Ports are chosen on the first start only, which keeps wssUrl() and trustedPort() valid
    // across restarts.
    if (m_port == 0)
        m_port = marvik::test::freeTcpPort();
    if (m_trustedPort == 0)
        m_trustedPort = marvik::test::freeUdpPort();
    if (m_rtpenginePort != 0 && m_phonePort == 0)
        m_phonePort = marvik::test::freeUdpPort();
    if (!writeConfig())
        return false;
    // The log covers the current run only, so a restart drops the lines of the one before.
    m_log.clear();
    // -DD keeps the main process in the foreground, so m_process watches and stops the real
    // server. -E sends the log to stderr, which the merged channels deliver to m_log. -m and -M
    // set shared and per-process memory in megabytes. -Y puts runtime files in the temporary
    // directory, where rpc() expects the control socket.
    QStringList arguments{QStringLiteral("-f"),  m_dir.filePath(QStringLiteral("kamailio.cfg")),
                          QStringLiteral("-DD"), QStringLiteral("-E"),
                          QStringLiteral("-m"),  QStringLiteral("64"),
                          QStringLiteral("-M"),  QStringLiteral("8"),
                          QStringLiteral("-Y"),  m_dir.path(),
                          QStringLiteral("-P"),  m_dir.filePath(QStringLiteral("kamailio.pid"))};
    // Defines the name for the config's preprocessor.
    if (m_rtpenginePort != 0)
        arguments << QStringLiteral("-A") << QStringLiteral("WITH_GATEWAY");
    m_process.start(kamailioBinary(), arguments);
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("kamailio did not start: ") + m_process.errorString();
        return false;
    }
    // A started process is not yet a listening one. Each of the 100 rounds takes up to 200 ms to
    // connect plus a 100 ms pause: about 10 s when connections are refused at once, 30 s at worst.
    // An early exit ends the wait with the log as the reason.
    for (int i = 0; i < 100; ++i) {
        if (m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("kamailio exited:\n") + log();
            return false;
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (probe.waitForConnected(200)) {
            // A TCP connection is proof enough; no TLS handshake is made.
            probe.abort();
            return true;
        }
        QTest::qWait(100);
    }
    m_error = QStringLiteral("kamailio never listened on port %1:\n%2").arg(m_port).arg(log());
    return false;
}

void KamailioFixture::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks politely for 5 s, then kills and waits up to 2 s more.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    m_log += m_process.readAll();
}

bool KamailioFixture::restart() {
    stop();
    return start();
}

bool KamailioFixture::isRunning() const {
    return m_process.state() == QProcess::Running;
}

// Holds port 0 until the first start() has chosen one.
QUrl KamailioFixture::wssUrl() const {
    return QUrl(QStringLiteral("wss://127.0.0.1:%1/").arg(m_port));
}

// Null before the first start(), which makes the CA.
QSslCertificate KamailioFixture::caCertificate() const {
    return m_ca ? m_ca->caCertificate() : QSslCertificate();
}

QString KamailioFixture::caCertPath() const {
    return m_ca ? m_ca->caCertPath() : QString();
}

QString KamailioFixture::log() {
    // Fetches output that no event loop has delivered yet, so a caller sees the latest lines
    // without waiting.
    m_log += m_process.readAll();
    return QString::fromUtf8(m_log);
}

QStringList KamailioFixture::logLines(const QString &text) {
    QStringList out;
    for (const QString &line : log().split(u'\n'))
        if (line.contains(text))
            out << line;
    return out;
}

// Blocks for up to 5 s on one kamcmd run. A missing kamcmd, a timeout, a crash and a non-zero exit
// code all set ok to false; the returned text then includes whatever was printed to stderr.
QString KamailioFixture::rpc(const QStringList &args, bool *ok) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("kamcmd"),
            QStringList{QStringLiteral("-s"),
                        QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("kamailio_ctl"))} +
                args);
    const bool done = p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = done;
    return QString::fromUtf8(p.readAll());
}

// A failed lookup gives an empty list too, so empty does not tell an unregistered user from a
// failed command.
QStringList KamailioFixture::contacts(const QString &user) {
    bool ok = false;
    const QString out =
        rpc({QStringLiteral("ul.lookup"), QStringLiteral("location"), user + u'@' + m_domain}, &ok);
    QStringList result;
    if (!ok)
        return result;
    for (const QString &line : out.split(u'\n')) {
        const QString t = line.trimmed();
        // Cuts the 8 characters of "Address:" only, so the colons within the contact's URI stay.
        if (t.startsWith(QStringLiteral("Address:")))
            result << t.mid(8).trimmed();
    }
    return result;
}

int KamailioFixture::sendMessage(const QString &user, const QString &body, int timeoutMs) {
    if (!isRunning() || !safeValue(user))
        return 0;
    QUdpSocket socket;
    // Bound before the request is built, because the Via header must name the port.
    if (!socket.bind(QHostAddress::LocalHost, 0))
        return 0;
    // Content-Length counts UTF-8 bytes, not characters: "é" counts as 2.
    const QByteArray text = body.toUtf8();
    const QString local = QStringLiteral("127.0.0.1:%1").arg(socket.localPort());
    const QString request = QStringLiteral("MESSAGE sip:%1@%2 SIP/2.0\r\n"
                                           "Via: SIP/2.0/UDP %3;branch=z9hG4bK%4;rport\r\n"
                                           "Max-Forwards: 70\r\n"
                                           "From: <sip:gateway@%2>;tag=%5\r\n"
                                           "To: <sip:%1@%2>\r\n"
                                           "Call-ID: %6@127.0.0.1\r\n"
                                           "CSeq: 1 MESSAGE\r\n"
                                           "Content-Type: text/plain;charset=UTF-8\r\n"
                                           "Content-Length: %7\r\n\r\n")
                                .arg(user, m_domain, local, token(), token(), token())
                                .arg(text.size());
    // The body is appended after the arg() calls, so a "%1" in the text is sent as it is.
    const QByteArray datagram = request.toUtf8() + text;
    if (socket.writeDatagram(datagram, QHostAddress::LocalHost, quint16(m_trustedPort)) != datagram.size())
        return 0;
    int status = 0;
    (void)QTest::qWaitFor(
        [&] {
            // One wake-up can stand for several datagrams, so the queue is emptied each time.
            while (socket.hasPendingDatagrams()) {
                const QByteArray reply = socket.receiveDatagram().data();
                // "SIP/2.0 200 OK": provisional answers are passed over.
                const int code = reply.mid(8, 3).toInt();
                if (reply.startsWith("SIP/2.0 ") && code >= 200)
                    status = code;
            }
            return status != 0;
        },
        timeoutMs);
    return status;
}
