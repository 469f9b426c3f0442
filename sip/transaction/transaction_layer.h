#pragma once

#include "sip/message/sip_message.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace marvik::sip {

class SipTransport;

struct SipTimers {
    int t1Ms = 500;
    int t2Ms = 4000;
    int timeoutMs() const { return 64 * t1Ms; } // timers B, F, H
};

// A request we sent, per RFC 3261 §17.1 on a reliable transport.
class ClientTransaction : public QObject {
    Q_OBJECT
public:
    const SipMessage &request() const { return m_request; }
    QString branch() const { return m_branch; }
    bool isInvite() const { return m_request.method() == u"INVITE"; }
    bool gotProvisional() const { return m_gotProvisional; }
    bool isTerminated() const { return m_terminated; }

Q_SIGNALS:
    void responseReceived(const SipMessage &response);
    // Timer B or F ran out, or the transport went away, before a final response.
    void failed(int code, const QString &reason);

private:
    friend class TransactionLayer;
    using QObject::QObject;
    SipMessage m_request;
    QString m_branch;
    QTimer m_timer; // B or F; after a 2xx to INVITE, the RFC 6026 wait for more 2xx
    bool m_final = false;
    bool m_gotProvisional = false;
    bool m_terminated = false;
};

// A request we received (§17.2). The layer answers retransmissions and absorbs
// the ACK of a non-2xx final response.
class ServerTransaction : public QObject {
    Q_OBJECT
public:
    const SipMessage &request() const { return m_request; }
    bool isInvite() const { return m_request.method() == u"INVITE"; }
    bool hasFinalResponse() const { return m_final; }
    // Sends a response built by makeResponse (or compatible). Ignored after a final one.
    void respond(const SipMessage &response);
    // Shorthand: respond(makeResponse(request, code, reason, toTag)).
    void respond(int code, const QString &reason, const QString &toTag = {});

Q_SIGNALS:
    void ackReceived(); // the ACK of a non-2xx final response
    void cancelled(const SipMessage &cancel);

private:
    friend class TransactionLayer;
    using QObject::QObject;
    class TransactionLayer *m_layer = nullptr;
    SipMessage m_request;
    QString m_key;
    SipMessage m_last;
    bool m_hasLast = false;
    bool m_final = false;
    QTimer m_timer; // H
};

// A response with the request's Via, From, To (given tag added when it has none), Call-ID and CSeq.
SipMessage makeResponse(const SipMessage &request, int code, const QString &reason,
                        const QString &toTag = {});

// Routes messages between the transport and the transactions; what no
// transaction claims goes to the layer's signals for the user agent core.
class TransactionLayer : public QObject {
    Q_OBJECT
public:
    TransactionLayer(SipTransport *transport, QObject *parent = nullptr);

    void setTimers(const SipTimers &timers) { m_timers = timers; }
    const SipTimers &timers() const { return m_timers; }

    // Adds our Via (WSS, the transport's .invalid host, a fresh branch) unless
    // `branch` is given (CANCEL reuses the INVITE's), and sends.
    ClientTransaction *sendRequest(SipMessage request, const QString &branch = {});
    // ACK for a 2xx and other requests outside transactions: our Via, then sent.
    bool sendStateless(SipMessage request);
    SipTransport *transport() const { return m_transport; }
    static QString newBranch();

Q_SIGNALS:
    void requestReceived(ServerTransaction *transaction); // new request other than ACK and CANCEL
    void ackReceived(const SipMessage &ack);              // ACK for a 2xx
    // A CANCEL: the layer has answered it (200, or 481 when nothing matched).
    void cancelReceived(ServerTransaction *invite, const SipMessage &cancel);
    void strayResponse(const SipMessage &response); // e.g. a repeated 2xx to an INVITE

private:
    friend class ServerTransaction;
    void onMessage(const SipMessage &message);
    void onResponse(const SipMessage &response);
    void onRequest(const SipMessage &request);
    void onTransportGone();
    void terminate(ClientTransaction *t);
    void terminate(ServerTransaction *t);
    static QString serverKey(const SipMessage &request, const QString &method);
    void sendAck(ClientTransaction *t, const SipMessage &response);

    SipTransport *m_transport;
    SipTimers m_timers;
    QHash<QString, QPointer<ClientTransaction>> m_clients;
    QHash<QString, QPointer<ServerTransaction>> m_servers;
};

} // namespace marvik::sip
