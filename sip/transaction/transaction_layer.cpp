/*
 * Matches SIP messages to transactions over a reliable transport. Outgoing requests are filed
 * under branch and method until a final response, a timeout or a lost connection ends them;
 * incoming ones are filed under a key that lets retransmissions, ACK and CANCEL find the original.
 * Whatever matches nothing is signalled upward. Slots may destroy a transaction while its signal
 * is being emitted, so the message handlers hold it in a QPointer and test it again before ending
 * it.
 */
#include "sip/transaction/transaction_layer.h"

#include "sip/transport/sip_transport.h"

#include <QRandomGenerator>

namespace marvik::sip {

namespace {
constexpr char kCookie[] = "z9hG4bK";

// The method is part of the key because a CANCEL reuses its INVITE's branch and would otherwise
// replace it in the table. ACK maps to INVITE, as it belongs to that transaction.
QString clientKey(const QString &branch, const QString &method) {
    return branch + u'|' + (method == u"ACK" ? QStringLiteral("INVITE") : method);
}
} // namespace

SipMessage makeResponse(const SipMessage &request, int code, const QString &reason, const QString &toTag) {
    SipMessage r = SipMessage::response(code, reason);
    // The whole Via list is copied in order, since the response travels back along it.
    for (const QString &v : request.headers(QStringLiteral("Via")))
        r.addHeader(QStringLiteral("Via"), v);
    if (code > 100)
        for (const QString &v : request.headers(QStringLiteral("Record-Route")))
            r.addHeader(QStringLiteral("Record-Route"), v);
    r.addHeader(QStringLiteral("From"), request.header(QStringLiteral("From")));
    QString to = request.header(QStringLiteral("To"));
    // A tag is added only to a To that parses and has none: "<sip:a@b>" with toTag "x1" becomes
    // "<sip:a@b>;tag=x1". A 100 is left without a tag.
    if (!toTag.isEmpty() && code > 100) {
        const auto na = request.to();
        if (na && na->tag().isEmpty())
            to += QStringLiteral(";tag=") + toTag;
    }
    r.addHeader(QStringLiteral("To"), to);
    r.addHeader(QStringLiteral("Call-ID"), request.callId());
    r.addHeader(QStringLiteral("CSeq"), request.header(QStringLiteral("CSeq")));
    return r;
}

// m_layer is null once the transaction has been terminated, so an answer that comes after a lost
// connection is dropped quietly.
void ServerTransaction::respond(const SipMessage &response) {
    if (m_final || !m_layer)
        return;
    // Kept so that onRequest() can repeat it when the peer retransmits.
    m_last = response;
    m_hasLast = true;
    const int code = response.statusCode();
    m_layer->m_transport->send(response);
    if (code < 200)
        return;
    m_final = true;
    // A rejected INVITE stays in the table so its ACK can be absorbed. With the default T1 of 500
    // ms the wait is 64 * 500 = 32000 ms.
    if (isInvite() && code >= 300) {
        m_timer.start(m_layer->m_timers.timeoutMs()); // H: wait for the ACK
        return;
    }
    // 2xx to INVITE: the dialog owns the rest; non-INVITE: timer J is 0 on a reliable transport.
    m_layer->terminate(this);
}

void ServerTransaction::respond(int code, const QString &reason, const QString &toTag) {
    respond(makeResponse(m_request, code, reason, toTag));
}

TransactionLayer::TransactionLayer(SipTransport *transport, QObject *parent)
    : QObject(parent), m_transport(transport) {
    connect(transport, &SipTransport::messageReceived, this, &TransactionLayer::onMessage);
    connect(transport, &SipTransport::disconnected, this, &TransactionLayer::onTransportGone);
}

// Ninety-six random bits in base 36 follow the cookie, which marks the branch as unique enough to
// match on by itself.
QString TransactionLayer::newBranch() {
    return QString::fromLatin1(kCookie) + QString::number(QRandomGenerator::system()->generate64(), 36) +
           QString::number(QRandomGenerator::system()->generate(), 36);
}

// The layer owns the returned transaction and deletes it after it ends, so callers must not delete
// it and should not keep a bare pointer beyond that.
ClientTransaction *TransactionLayer::sendRequest(SipMessage request, const QString &branch) {
    auto *t = new ClientTransaction(this);
    t->m_branch = branch.isEmpty() ? newBranch() : branch;
    // Must be the topmost Via: onResponse() reads the host and branch back from the first one.
    request.prependHeader(
        QStringLiteral("Via"),
        QStringLiteral("SIP/2.0/WSS %1;branch=%2").arg(m_transport->viaHost(), t->m_branch));
    t->m_request = request;
    const QString key = clientKey(t->m_branch, request.method());
    // Filed before sending, so that a response finds its transaction however soon it arrives.
    m_clients.insert(key, t);
    t->m_timer.setSingleShot(true);
    // After a 2xx to an INVITE the same timer is running as the wait for further 2xx, and its
    // expiry then ends the transaction without reporting a failure.
    connect(&t->m_timer, &QTimer::timeout, t, [this, t] {
        if (!t->m_final)
            Q_EMIT t->failed(408, QStringLiteral("Request Timeout"));
        terminate(t);
    });
    t->m_timer.start(m_timers.timeoutMs());
    if (!m_transport->send(request)) {
        // Reported after the caller has connected to the signals.
        QMetaObject::invokeMethod(
            t,
            [this, t] {
                Q_EMIT t->failed(503, QStringLiteral("Service Unavailable"));
                terminate(t);
            },
            Qt::QueuedConnection);
    }
    return t;
}

// Nothing is filed under the new branch, so a response to this request would come out as
// strayResponse.
bool TransactionLayer::sendStateless(SipMessage request) {
    request.prependHeader(
        QStringLiteral("Via"),
        QStringLiteral("SIP/2.0/WSS %1;branch=%2").arg(m_transport->viaHost(), newBranch()));
    return m_transport->send(request);
}

void TransactionLayer::onMessage(const SipMessage &message) {
    if (message.isRequest())
        onRequest(message);
    else
        onResponse(message);
}

void TransactionLayer::onResponse(const SipMessage &response) {
    const QList<Via> vias = response.vias();
    const auto cseq = response.cseq();
    if (vias.isEmpty() || !cseq)
        return;
    // Only responses to what we sent: our own host in the top Via.
    if (vias.first().host != m_transport->viaHost())
        return;
    // The key takes its method from CSeq, which tells the answer to a CANCEL from the answer to
    // the INVITE sharing its branch.
    const QPointer<ClientTransaction> t = m_clients.value(clientKey(vias.first().branch(), cseq->method));
    if (!t || t->m_terminated) {
        Q_EMIT strayResponse(response);
        return;
    }
    const int code = response.statusCode();
    if (code < 200) {
        if (t->m_final)
            return;
        // Set before the signal so that slots already see gotProvisional() as true.
        t->m_gotProvisional = true;
        Q_EMIT t->responseReceived(response);
        return;
    }
    if (t->isInvite()) {
        if (code >= 300) {
            if (t->m_final)
                return; // after a 2xx
            t->m_final = true;
            // The layer acknowledges a rejection itself, before the user agent core hears of it.
            sendAck(t, response);
            Q_EMIT t->responseReceived(response);
            if (t)
                terminate(t); // timer D is 0 on a reliable transport
            return;
        }
        // 2xx: every one goes up (forked answers included); the TU sends their ACKs.
        if (!t->m_final) {
            t->m_final = true;
            // Only the first 2xx restarts the timer, so later ones do not prolong the wait. Once
            // it has run out, a repeated 2xx is reported as stray.
            t->m_timer.start(m_timers.timeoutMs());
        }
        Q_EMIT t->responseReceived(response);
        return;
    }
    if (t->m_final)
        return;
    t->m_final = true;
    Q_EMIT t->responseReceived(response);
    if (t)
        terminate(t);
}

void TransactionLayer::sendAck(ClientTransaction *t, const SipMessage &response) {
    const SipMessage &inv = t->m_request;
    SipMessage ack = SipMessage::request(QStringLiteral("ACK"), inv.requestUri());
    // Reuses the INVITE's own Via, and so its branch, which is how the peer ties this ACK to the
    // transaction. sendRequest() put that Via there, so first() has something to return.
    ack.addHeader(QStringLiteral("Via"), inv.headers(QStringLiteral("Via")).first());
    for (const QString &r : inv.headers(QStringLiteral("Route")))
        ack.addHeader(QStringLiteral("Route"), r);
    ack.addHeader(QStringLiteral("Max-Forwards"), QStringLiteral("70"));
    ack.addHeader(QStringLiteral("From"), inv.header(QStringLiteral("From")));
    // Taken from the response because it carries the tag the peer added.
    ack.addHeader(QStringLiteral("To"), response.header(QStringLiteral("To")));
    ack.addHeader(QStringLiteral("Call-ID"), inv.callId());
    // Same number as the INVITE, new method: "7 INVITE" is acknowledged with "7 ACK".
    ack.addHeader(QStringLiteral("CSeq"), QStringLiteral("%1 ACK").arg(inv.cseq() ? inv.cseq()->number : 0));
    m_transport->send(ack);
}

// The method is passed in rather than read from the request so that an ACK or CANCEL can look up
// its INVITE. Branch "z9hG4bK1" sent by "h" gives "z9hG4bK1|h|INVITE". A request without a Via has
// an empty branch and takes the fallback below.
QString TransactionLayer::serverKey(const SipMessage &request, const QString &method) {
    const QList<Via> vias = request.vias();
    const Via top = vias.isEmpty() ? Via() : vias.first();
    const QString branch = top.branch();
    if (branch.startsWith(QLatin1String(kCookie)))
        return branch + u'|' + top.sentBy() + u'|' + method;
    // RFC 2543 peers: match on the request's identity instead (§17.2.3).
    const auto cs = request.cseq();
    const auto from = request.from();
    return QStringLiteral("2543|%1|%2|%3|%4|%5")
        .arg(request.callId(), QString::number(cs ? cs->number : 0), from ? from->tag() : QString(),
             top.toString(), method);
}

void TransactionLayer::onRequest(const SipMessage &request) {
    const QString method = request.method();
    if (method == u"ACK") {
        const QPointer<ServerTransaction> t = m_servers.value(serverKey(request, QStringLiteral("INVITE")));
        // Only the ACK of a rejection ends here. After a 2xx the INVITE transaction is already
        // gone, so that ACK goes up to find its dialog.
        if (t && t->m_final && t->m_last.statusCode() >= 300) {
            Q_EMIT t->ackReceived();
            if (t)
                terminate(t);
            return;
        }
        Q_EMIT ackReceived(request);
        return;
    }
    const QString key = serverKey(request, method);
    if (const QPointer<ServerTransaction> t = m_servers.value(key); t) {
        // A repeat that arrives before any response exists is swallowed, so the core sees each
        // request once while its transaction lasts.
        if (t->m_hasLast)
            m_transport->send(t->m_last); // a retransmission
        return;
    }
    if (method == u"CANCEL") {
        const QPointer<ServerTransaction> invite =
            m_servers.value(serverKey(request, QStringLiteral("INVITE")));
        // An INVITE that already has its final response can no longer be cancelled.
        if (!invite || invite->m_final) {
            m_transport->send(makeResponse(request, 481, QStringLiteral("Call/Transaction Does Not Exist")));
            return;
        }
        m_transport->send(makeResponse(request, 200, QStringLiteral("OK")));
        // The 200 above answers only the CANCEL. The INVITE is still open at this point and needs
        // its own final response.
        Q_EMIT invite->cancelled(request);
        Q_EMIT cancelReceived(invite, request);
        return;
    }
    auto *t = new ServerTransaction(this);
    // Everything is filled in before requestReceived, because a slot may respond at once and
    // respond() needs m_layer, m_request and m_key.
    t->m_layer = this;
    t->m_request = request;
    t->m_key = key;
    t->m_timer.setSingleShot(true);
    // If the ACK never comes, the transaction is dropped without a signal.
    connect(&t->m_timer, &QTimer::timeout, t, [this, t] { terminate(t); });
    m_servers.insert(key, t);
    Q_EMIT requestReceived(t);
}

void TransactionLayer::onTransportGone() {
    // A copy, since terminate() removes entries and slots may send new requests during the loop.
    const auto clients = m_clients.values();
    for (const QPointer<ClientTransaction> &t : clients) {
        if (!t || t->m_terminated)
            continue;
        // An INVITE that already had its 2xx ends silently; its outcome has been reported.
        if (!t->m_final)
            Q_EMIT t->failed(503, QStringLiteral("Service Unavailable"));
        if (t)
            terminate(t);
    }
    const auto servers = m_servers.values();
    for (const QPointer<ServerTransaction> &t : servers)
        if (t)
            terminate(t);
}

void TransactionLayer::terminate(ClientTransaction *t) {
    if (t->m_terminated)
        return;
    t->m_terminated = true;
    t->m_timer.stop();
    m_clients.remove(clientKey(t->m_branch, t->m_request.method()));
    // Deferred because this often runs inside the transaction's own timer or signal.
    t->deleteLater();
}

void TransactionLayer::terminate(ServerTransaction *t) {
    t->m_timer.stop();
    // Removes the entry only if it still points to this transaction, so a newer one under the same
    // key survives.
    if (m_servers.value(t->m_key) == t)
        m_servers.remove(t->m_key);
    t->m_layer = nullptr;
    t->deleteLater();
}

} // namespace marvik::sip
