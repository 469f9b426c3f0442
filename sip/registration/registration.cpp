/*
 * Keeps an address registered by sending REGISTER requests and renewing them from a timer. Each
 * request goes out through one method, and its response handler either resends after a challenge
 * or a too short lifetime, reports a failure, or starts the refresh timer. The Call-ID and From
 * tag are made once per object and the CSeq counter only goes up, so the requests form one
 * sequence. One request is listened to at a time; starting another detaches the earlier one.
 */
#include "sip/registration/registration.h"

#include "sip/message/sip_message.h"
#include "sip/transaction/transaction_layer.h"
#include "sip/transport/sip_transport.h"

#include <QRandomGenerator>

namespace marvik::sip {

namespace {
// The result has two characters per byte: 12 bytes give 24 hex digits.
QString randomHex(int bytes) {
    QByteArray b(bytes, Qt::Uninitialized);
    for (char &c : b)
        c = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(b.toHex());
}
} // namespace

Registration::Registration(TransactionLayer *layer, const Account &account, QObject *parent)
    : QObject(parent), m_layer(layer), m_account(account), m_expires(account.expires),
      m_auth(account.credentials) {
    m_callId = randomHex(12);
    m_fromTag = randomHex(6);
    m_refresh.setSingleShot(true);
    connect(&m_refresh, &QTimer::timeout, this, &Registration::registerNow);
}

// Uses the transport's Via host, which onResponse() compares with the returned contacts to find
// our own binding.
QString Registration::contactUri() const {
    return QStringLiteral("<sip:%1@%2;transport=ws>")
        .arg(m_account.aor.rawUser(), m_layer->transport()->viaHost());
}

// Starts a fresh attempt and allows one 423 retry again. The retries call send() directly, so they
// do not reset that limit.
void Registration::registerNow() {
    m_auth.onAccepted();
    m_retriedMinExpires = false;
    send(m_expires);
}

void Registration::unregister() {
    m_refresh.stop();
    m_auth.onAccepted();
    send(0);
}

// Detaches the pending request so that its late result changes nothing, and emits unregistered()
// only if we were registered.
void Registration::connectionLost() {
    m_refresh.stop();
    if (m_pending)
        m_pending->disconnect(this);
    m_pending = nullptr;
    if (m_registered) {
        m_registered = false;
        Q_EMIT unregistered();
    }
}

void Registration::send(int expires) {
    if (m_pending)
        m_pending->disconnect(this);
    SipMessage req =
        SipMessage::request(QStringLiteral("REGISTER"), QStringLiteral("sip:") + m_account.aor.host());
    NameAddr aor(m_account.aor, m_account.displayName);
    req.addHeader(QStringLiteral("Max-Forwards"), QStringLiteral("69"));
    req.addHeader(QStringLiteral("To"), aor.toString());
    req.addHeader(QStringLiteral("From"), aor.toString() + QStringLiteral(";tag=") + m_fromTag);
    req.addHeader(QStringLiteral("Call-ID"), m_callId);
    // Raised for retries too, so the first request has 1 and its answer to a challenge has 2.
    req.addHeader(QStringLiteral("CSeq"), QStringLiteral("%1 REGISTER").arg(++m_cseq));
    req.addHeader(QStringLiteral("Contact"), contactUri() + QStringLiteral(";expires=%1").arg(expires));
    req.addHeader(QStringLiteral("Expires"), QString::number(expires));
    req.addHeader(QStringLiteral("Allow"),
                  QStringLiteral("INVITE,ACK,CANCEL,BYE,UPDATE,MESSAGE,OPTIONS,INFO,NOTIFY"));
    req.addHeader(QStringLiteral("Supported"), QStringLiteral("path,outbound"));
    if (!m_account.userAgent.isEmpty())
        req.addHeader(QStringLiteral("User-Agent"), m_account.userAgent);
    m_auth.authorize(req);
    ClientTransaction *t = m_layer->sendRequest(req);
    m_pending = t;
    // The lambda carries the lifetime this request asked for, because 0 marks the response as one
    // to an unregister.
    connect(t, &ClientTransaction::responseReceived, this,
            [this, expires](const SipMessage &r) { onResponse(r, expires); });
    connect(t, &ClientTransaction::failed, this, &Registration::onFailed);
}

void Registration::onResponse(const SipMessage &response, int expires) {
    const int code = response.statusCode();
    if (code < 200)
        return;
    m_pending = nullptr;
    if (code == 401 || code == 407) {
        QString error;
        if (m_auth.onChallenge(response, &error)) {
            send(expires);
            return;
        }
        onFailed(code, response.reasonPhrase() + QStringLiteral(": ") + error);
        return;
    }
    // Retried once, and only for a longer lifetime than was asked. With 600 asked and Min-Expires
    // 1800, the request goes again with 1800, which later registrations use as well.
    if (code == 423 && expires > 0 && !m_retriedMinExpires) {
        bool ok = false;
        const int min = response.header(QStringLiteral("Min-Expires")).toInt(&ok);
        if (ok && min > expires) {
            m_retriedMinExpires = true;
            m_expires = min;
            send(min);
            return;
        }
    }
    if (code >= 300) {
        onFailed(code, response.reasonPhrase());
        return;
    }
    m_auth.onAccepted();
    if (expires == 0) {
        const bool was = m_registered;
        m_registered = false;
        if (was)
            Q_EMIT unregistered();
        return;
    }
    // The granted time: our Contact's expires param, else the Expires header.
    int granted = -1;
    const QString ours = m_layer->transport()->viaHost();
    // The registrar may list other devices' bindings too, so only contacts with our host count.
    // Granted stays -1 when none has an expires parameter.
    for (const NameAddr &c : response.nameAddrs(QStringLiteral("Contact")))
        if (c.uri().host() == ours && c.params().contains(QStringLiteral("expires")))
            granted = c.params().value(QStringLiteral("expires")).toInt();
    if (granted < 0) {
        bool ok = false;
        granted = response.header(QStringLiteral("Expires")).toInt(&ok);
        if (!ok)
            granted = expires;
    }
    // A success response that grants no time leaves no binding, so it is reported as a failure.
    if (granted <= 0) {
        onFailed(500, QStringLiteral("binding not kept"));
        return;
    }
    // Renews 32 seconds early, or at half time for short grants: 600 gives 568, 64 gives 32, and 1
    // still gives 1 rather than a zero delay.
    const int refreshS = granted > 64 ? granted - 32 : std::max(1, granted / 2);
    m_refresh.start(refreshS * 1000);
    m_registered = true;
    Q_EMIT registered();
}

// No new attempt is scheduled here; after failed() someone has to call registerNow().
void Registration::onFailed(int code, const QString &reason) {
    m_pending = nullptr;
    m_refresh.stop();
    m_registered = false;
    Q_EMIT failed(code, reason);
}

} // namespace marvik::sip
