// The stand-in of the service for trying the program locally: seeded data over HTTPS on 127.0.0.1.
#include "run_certificates.h"
#include "sandbox_server.h"
#include "seeded_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

using marvik::sandbox::SandboxServer;
using marvik::sandbox::SeedOptions;

namespace {

// Command line first, then the environment, then the seeded default.
QString setting(const QCommandLineParser &p, const QString &option, const char *env,
                const QString &fallback) {
    // An option that was given wins even when its value is empty; only the environment step below
    // treats empty as absent.
    if (p.isSet(option))
        return p.value(option);
    // An unset variable and one set to nothing both come back empty, so exporting an empty
    // variable keeps the seeded default.
    const QString fromEnv = qEnvironmentVariable(env);
    return fromEnv.isEmpty() ? fallback : fromEnv;
}

#ifdef Q_OS_UNIX
// A connected socket pair, filled by quitOnSignals. The handler writes to the first end and the
// event loop watches the second. The handlers are installed only once the pair exists, so the -1
// values are never written to.
int quitPipe[2] = {-1, -1};

// Runs in signal context, where Qt calls are not allowed but write() is. It therefore only puts
// one byte in the socket and leaves the quitting to the event loop.
void onQuitSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(quitPipe[0], &c, 1);
}

// SIGTERM and SIGINT end the event loop, so the made certificates and key are removed on the way out.
void quitOnSignals(QCoreApplication &app) {
    // Without the pair the signals keep their default action, which ends the process at once and
    // skips the destructors that clean up.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, quitPipe) != 0)
        return;
    // The app owns the notifier. A signal that comes before exec() is not lost: its byte waits in
    // the socket and the notifier fires once the loop runs.
    auto *notifier = new QSocketNotifier(quitPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    // The handlers go in last, when both the pair and its reader are ready.
    std::signal(SIGTERM, onQuitSignal);
    std::signal(SIGINT, onQuitSignal);
}
#endif

} // namespace

// Settles the options first, then the certificates, then starts the server and stays in the event
// loop. Exit code 2 means a bad command line, 1 a failure while starting, and otherwise the code
// of the event loop is returned.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sandbox"));
#ifdef Q_OS_UNIX
    // Comes after the app is built, because a socket notifier needs its event dispatcher.
    quitOnSignals(app);
#endif
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("HTTPS stand-in of the service with seeded data, on 127.0.0.1"));
    p.addHelpOption();
    // Only port carries a default here, so value("port") gives 8443 when the option is absent. The
    // other defaults come from SeedOptions, which lets the environment step in between.
    p.addOptions({
        {QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
         QStringLiteral("port"), QStringLiteral("8443")},
        {QStringLiteral("cert"), QStringLiteral("Server certificate (PEM); made at start when absent."),
         QStringLiteral("file")},
        {QStringLiteral("key"), QStringLiteral("Private key of the certificate (PEM)."),
         QStringLiteral("file")},
        {QStringLiteral("ca-out"), QStringLiteral("Copy the CA certificate made at start to this file."),
         QStringLiteral("file")},
        {QStringLiteral("sip-wss-url"),
         QStringLiteral("wss_url of the seeded SIP account (env MARVIK_SANDBOX_SIP_WSS_URL)."),
         QStringLiteral("url")},
        {QStringLiteral("sip-domain"),
         QStringLiteral("sip_uri of the seeded SIP account (env MARVIK_SANDBOX_SIP_DOMAIN)."),
         QStringLiteral("domain")},
        {QStringLiteral("sip-user"),
         QStringLiteral("softphone_number of the seeded SIP account (env MARVIK_SANDBOX_SIP_USER)."),
         QStringLiteral("number")},
        {QStringLiteral("sip-password"),
         QStringLiteral("SIP password of the seeded account (env MARVIK_SANDBOX_SIP_PASSWORD)."),
         QStringLiteral("password")},
        {QStringLiteral("user-id"),
         QStringLiteral("Sign-in id of the seeded teacher (env MARVIK_SANDBOX_USER_ID)."),
         QStringLiteral("id")},
        {QStringLiteral("password"),
         QStringLiteral("Sign-in password of the seeded teacher (env MARVIK_SANDBOX_PASSWORD)."),
         QStringLiteral("password")},
        {QStringLiteral("generated-calls"),
         QStringLiteral("Line 101 holds this many generated calls instead of the recorded ones."),
         QStringLiteral("count")},
        {QStringLiteral("generated-contacts"),
         QStringLiteral("Line 101 holds this many more personal cards."), QStringLiteral("count")},
        {QStringLiteral("generated-group-size"),
         QStringLiteral("A personal group of this many of the generated cards."), QStringLiteral("count")},
        {QStringLiteral("busy-contact-rows"),
         QStringLiteral("The first generated card has this many recent calls and messages."),
         QStringLiteral("count")},
        {QStringLiteral("line-kinds"),
         QStringLiteral("Four more lines, one of each other sender-number kind (103 to 106).")},
        {QStringLiteral("contact-reservation"),
         QStringLiteral("Line 101 also holds a reserved group message with an attachment.")},
        {QStringLiteral("generated-school-contacts"),
         QStringLiteral("Line 101 holds this many more school cards, sorted first."),
         QStringLiteral("count")},
        {QStringLiteral("long-room-messages"),
         QStringLiteral("A personal room of this many messages over several days."), QStringLiteral("count")},
        {QStringLiteral("generated-conversations"),
         QStringLiteral("Line 101 holds this many generated conversations instead of the recorded ones."),
         QStringLiteral("count")},
    });
    // Handles --help and unknown options by ending the process itself, so nothing below runs in
    // those cases.
    p.process(app);

    // An untouched copy that supplies the fallbacks while seed is being filled.
    const SeedOptions defaults;
    SeedOptions seed;
    seed.userId = setting(p, QStringLiteral("user-id"), "MARVIK_SANDBOX_USER_ID", defaults.userId);
    seed.password = setting(p, QStringLiteral("password"), "MARVIK_SANDBOX_PASSWORD", defaults.password);
    seed.sipWssUrl =
        setting(p, QStringLiteral("sip-wss-url"), "MARVIK_SANDBOX_SIP_WSS_URL", defaults.sipWssUrl);
    seed.sipDomain =
        setting(p, QStringLiteral("sip-domain"), "MARVIK_SANDBOX_SIP_DOMAIN", defaults.sipDomain);
    seed.sipNumber = setting(p, QStringLiteral("sip-user"), "MARVIK_SANDBOX_SIP_USER", defaults.sipNumber);
    seed.sipPassword =
        setting(p, QStringLiteral("sip-password"), "MARVIK_SANDBOX_SIP_PASSWORD", defaults.sipPassword);

    // These two options take no value; their presence alone switches them on.
    seed.lineKinds = p.isSet(QStringLiteral("line-kinds"));
    seed.contactReservation = p.isSet(QStringLiteral("contact-reservation"));
    // Ties each count option to the field it fills. A new count needs a row here as well as an
    // entry in addOptions, since asking the parser for an undeclared option does not work.
    const std::pair<const char *, int *> counts[] = {
        {"generated-calls", &seed.generatedCalls},
        {"generated-contacts", &seed.generatedContacts},
        {"generated-group-size", &seed.generatedGroupSize},
        {"busy-contact-rows", &seed.busyContactRows},
        {"generated-school-contacts", &seed.generatedSchoolContacts},
        {"long-room-messages", &seed.longRoomMessages},
        {"generated-conversations", &seed.generatedConversations}};
    for (const auto &[option, target] : counts) {
        // A count that was not given keeps the value SeedOptions starts with.
        if (!p.isSet(QLatin1String(option)))
            continue;
        // toInt gives 0 for text it cannot read, so the flag is what tells "0", which is accepted,
        // from "abc", which is refused.
        bool countOk = false;
        *target = p.value(QLatin1String(option)).toInt(&countOk);
        if (!countOk || *target < 0) {
            err << "sandbox: bad --" << option << ' ' << p.value(QLatin1String(option)) << Qt::endl;
            return 2;
        }
    }

    bool portOk = false;
    // toUInt refuses negative numbers and text. 70000 does convert, so the upper limit is checked
    // apart; without it the cast to quint16 below would turn it into 4464.
    const uint port = p.value(QStringLiteral("port")).toUInt(&portOk);
    if (!portOk || port > 65535) {
        err << "sandbox: bad --port " << p.value(QStringLiteral("port")) << Qt::endl;
        return 2;
    }
    // Refuses one without the other: a certificate is of use only with its own private key.
    if (p.isSet(QStringLiteral("cert")) != p.isSet(QStringLiteral("key"))) {
        err << "sandbox: --cert and --key go together" << Qt::endl;
        return 2;
    }

    // Lives until main returns, since its temporary folder holds the files the server is started
    // with. Being declared before the server, it is destroyed after it.
    RunCertificates made;
    QString certPath = p.value(QStringLiteral("cert"));
    QString keyPath = p.value(QStringLiteral("key"));
    QString caPath;
    // No certificate was named, so a fresh CA and server pair is made. The ca-out option counts
    // only in this branch, as there is no made CA to copy otherwise.
    if (certPath.isEmpty()) {
        QString error;
        if (!made.create(error)) {
            err << "sandbox: " << error << Qt::endl;
            return 1;
        }
        certPath = made.certPath();
        keyPath = made.keyPath();
        caPath = made.caPath();
        if (p.isSet(QStringLiteral("ca-out"))) {
            // QFile::copy does not overwrite, so a copy left by an earlier run has to go first. A
            // failed removal shows up as a failed copy.
            QFile::remove(p.value(QStringLiteral("ca-out")));
            if (!QFile::copy(caPath, p.value(QStringLiteral("ca-out")))) {
                err << "sandbox: cannot write " << p.value(QStringLiteral("ca-out")) << Qt::endl;
                return 1;
            }
            // The printed path should be the copy, which outlasts the temporary folder.
            caPath = p.value(QStringLiteral("ca-out"));
        }
    }

    SandboxServer server;
    // The data is seeded before the server starts.
    server.enableSeededData(seed);
    if (!server.start(certPath, keyPath, quint16(port))) {
        err << "sandbox: " << server.errorString() << Qt::endl;
        return 1;
    }
    // Qt::endl also flushes, so a script that reads the output through a pipe gets this line at
    // once.
    out << "sandbox listening on " << server.baseUrl().toString() << Qt::endl;
    // Empty when the caller brought their own certificate.
    if (!caPath.isEmpty())
        out << "CA certificate: " << caPath << Qt::endl;
    // Prints the values in effect, after command line, environment and defaults have been merged.
    out << "sign in with id " << seed.userId << " and password " << seed.password << Qt::endl;
    out << "SIP account " << seed.sipNumber << '@' << seed.sipDomain << " at " << seed.sipWssUrl << Qt::endl;
    // Blocks until quit() is called, for instance by the signal notifier. Returning normally from
    // here lets the locals be destroyed.
    const int code = app.exec();
    out << "sandbox stopped" << Qt::endl;
    return code;
}
