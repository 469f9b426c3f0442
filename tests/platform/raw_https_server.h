#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QUrl>

class TestCa;

// A bare HTTPS responder on 127.0.0.1 that sends exactly the bytes it is
// given, so tests can make replies no well-behaved server would send.
class RawHttpsServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        QByteArray head;          // status line and header lines, CRLF-separated, no blank line
        QList<QByteArray> chunks; // body pieces
        bool stepped = false;     // the first piece goes with the head, each next one on sendNext()
    };

    explicit RawHttpsServer(const TestCa &ca, QObject *parent = nullptr);

    bool listen();
    QUrl url(const QString &path) const;
    void route(const QString &path, const Reply &reply);
    // Sends the next piece of the stepped reply in progress; the connection
    // closes after the last one.
    void sendNext();

    QList<QByteArray> requests; // request heads in arrival order

    static Reply ok(const QList<QByteArray> &chunks, bool withLength = true);

private:
    void onConnection();
    void serve(QSslSocket *socket, QByteArray &buffer);

    QSslServer m_server;
    QHash<QString, Reply> m_routes;
    QPointer<QSslSocket> m_stepping;
    QList<QByteArray> m_pending;
};
