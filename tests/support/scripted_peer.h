#pragma once

#include "sip/message/sip_message.h"
#include "test_ca.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>
#include <memory>

// A SIP peer on a local secure QWebSocketServer that the test scripts: every
// message the user agent sends is recorded and handed to `onMessage`.
class ScriptedPeer : public QObject {
    Q_OBJECT
public:
    ScriptedPeer();
    bool listen();
    QUrl url() const;
    QList<QSslCertificate> trustedCas() const;

    void send(const marvik::sip::SipMessage &message);
    void sendRaw(const QByteArray &data);
    void dropClient();
    bool hasClient() const { return m_client; }

    // Received requests / responses, in order.
    QList<marvik::sip::SipMessage> received;
    QList<QByteArray> raw;
    QStringList origins;
    std::function<void(const marvik::sip::SipMessage &)> onMessage;

    QList<marvik::sip::SipMessage> requests(const QString &method) const;

    // A response to a request we received, with a To tag.
    static marvik::sip::SipMessage reply(const marvik::sip::SipMessage &request, int code,
                                         const QString &reason,
                                         const QString &toTag = QStringLiteral("peer1"));

Q_SIGNALS:
    void messageReceived(const marvik::sip::SipMessage &message);
    void clientConnected();

private:
    std::unique_ptr<TestCa> m_ca;
    QWebSocketServer m_server;
    QPointer<QWebSocket> m_client;
};
