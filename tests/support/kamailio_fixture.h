#pragma once

#include "test_ca.h"
#include "test_paths.h"

#include <QMap>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// A Kamailio on 127.0.0.1 for tests: secure WebSocket on a free port with a
// certificate from a test CA, registrations in memory, digest users from a table.
//
//   KamailioFixture k;
//   k.addUser("1001", "secret");
//   QVERIFY2(k.start(), qPrintable(k.error()));
//   settings.webSocketUrl = k.wssUrl(); settings.trustedCas = {k.caCertificate()};
//   settings.sipUri = "sip:1001@" + k.domain();
//
// useGateway() before start() makes it the edge of an operator's WebRTC telephony: desk phones
// on a UDP port of their own, their calls' media through an rtpengine (RtpengineFixture).
class KamailioFixture {
public:
    // The config templates in the source tree.
    static QString defaultTemplates() {
        return marvik::test::sourceDir() + QStringLiteral("/tools/sandbox/kamailio");
    }

    explicit KamailioFixture(const QString &domain = QStringLiteral("sip.marvik.test"),
                             const QString &templateDir = defaultTemplates());
    ~KamailioFixture();

    // True when kamailio is on PATH and its modules are installed. A suite that stands on it
    // fails without it (QVERIFY2(available(), missing)): a skip would report green untested.
    static bool available();
    static constexpr const char *missing =
        "kamailio with its websocket and tls modules is not installed (scripts/setup), or not on PATH";
    // ... and its rtpengine module, for useGateway().
    static bool gatewayAvailable();

    // Before start() the user goes into the generated config; afterwards it is
    // added to the running server.
    bool addUser(const QString &user, const QString &password);
    // Before start(): desk phones on phonePort(), and the media of their calls with the WebSocket
    // clients through the rtpengine whose ng control port (UDP on 127.0.0.1) is given. The
    // rtpengine runs before Kamailio starts, or Kamailio takes it for gone.
    void useGateway(int rtpengineNgPort);
    bool start();
    // On the running server: the "X-RuzovErov" value the proxy puts on INVITEs to user, as the
    // service would; empty removes it.
    bool setCallControl(const QString &user, const QString &value);
    // On the running gateway: calls to user go to the desk phone listening on 127.0.0.1:port
    // (UDP), from phonePort().
    bool routeToPhone(const QString &user, int port);
    void stop();
    bool restart(); // same port, certificate and users
    bool isRunning() const;

    QString error() const { return m_error; }
    QString domain() const { return m_domain; }
    int port() const { return m_port; }
    // The UDP port on 127.0.0.1 from which a MESSAGE reaches a registered user without a challenge.
    int trustedPort() const { return m_trustedPort; }
    // The gateway's UDP port on 127.0.0.1 for desk phones, trusted without credentials as a trunk
    // is: their calls reach the registered users. 0 without the gateway.
    int phonePort() const { return m_phonePort; }
    // Sends a text MESSAGE to user@domain from the trusted port, as the service's message gateway
    // does; the final status that came back (0 when none came within the time).
    int sendMessage(const QString &user, const QString &body, int timeoutMs = 5000);
    QUrl wssUrl() const;
    QSslCertificate caCertificate() const;
    QString caCertPath() const;
    // Everything Kamailio logged so far.
    QString log();
    // Lines of the log holding text, in order.
    QStringList logLines(const QString &text);
    // The contacts the registrar holds for user@domain (empty when none).
    QStringList contacts(const QString &user);
    // A management command through the control socket; its output.
    QString rpc(const QStringList &args, bool *ok = nullptr);

private:
    bool writeConfig();

    QString m_domain;
    QString m_templateDir;
    std::unique_ptr<TestCa> m_ca;
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_log;
    QMap<QString, QString> m_users;
    int m_port = 0;
    int m_trustedPort = 0;
    int m_rtpenginePort = 0; // the gateway's rtpengine; 0: no gateway
    int m_phonePort = 0;
    QString m_error;
};
