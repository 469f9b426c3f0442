#include "sip/sip_stack.h"

namespace marvik::sip {

namespace {
const QString kAllow = QStringLiteral("INVITE,ACK,CANCEL,BYE,UPDATE,MESSAGE,OPTIONS,INFO,NOTIFY");
}

SipStack::SipStack(UserAgent *agent, media::MediaEngine *media, const UserAgentSettings &settings,
                   const SipUri &aor, QObject *parent)
    : QObject(parent), m_agent(agent), m_media(media), m_settings(settings), m_aor(aor), m_transport(this),
      m_layer(&m_transport, this) {
    m_layer.setTimers({settings.t1Ms, std::max(settings.t1Ms, 4000)});
    Registration::Account account;
    account.aor = aor;
    account.displayName = settings.displayName;
    account.credentials = {settings.authorizationUser.isEmpty() ? aor.user() : settings.authorizationUser,
                           settings.password};
    account.userAgent = settings.userAgent;
    account.expires = settings.registerExpires;
    m_registration = std::make_unique<Registration>(&m_layer, account);

    connect(&m_transport, &SipTransport::connected, this, [this] {
        Q_EMIT m_agent->connected();
        if (m_wantRegistered && !m_shuttingDown)
            m_registration->registerNow();
    });
    connect(&m_transport, &SipTransport::disconnected, this, &SipStack::onDisconnected);
    connect(&m_transport, &SipTransport::malformedReceived, this, &SipStack::onMalformed);
    connect(&m_transport, &SipTransport::traced, m_agent, &UserAgent::traced);
    connect(&m_layer, &TransactionLayer::requestReceived, this, &SipStack::onRequest);
    connect(m_registration.get(), &Registration::registered, m_agent, &UserAgent::registered);
    connect(m_registration.get(), &Registration::unregistered, m_agent, &UserAgent::unregistered);
    connect(m_registration.get(), &Registration::failed, m_agent, &UserAgent::registrationFailed);
}

void SipStack::start() {
    WebSocketSettings ws;
    ws.url = m_settings.webSocketUrl;
    ws.hostHeader = m_settings.hostHeader;
    ws.originHeader = m_settings.originHeader;
    ws.userAgent = m_settings.webSocketUserAgent;
    ws.trustedCas = m_settings.trustedCas;
    ws.allowInsecure = m_settings.allowInsecureWebSocket;
    SipTransport::Options options;
    options.reconnectMinMs = m_settings.reconnectMinMs;
    options.reconnectMaxMs = m_settings.reconnectMaxMs;
    options.trace = m_settings.trace;
    m_transport.start(ws, options);
}

void SipStack::shutdown() {
    if (m_shuttingDown)
        return;
    m_shuttingDown = true;
    // Signals of this run no longer reach the agent; a new run may be starting.
    m_registration->disconnect(m_agent);
    m_transport.disconnect(m_agent);
    auto finish = [this] {
        m_transport.stop();
        deleteLater();
    };
    if (m_registration->isRegistered() && m_transport.isConnected()) {
        connect(m_registration.get(), &Registration::unregistered, this, finish);
        connect(m_registration.get(), &Registration::failed, this, finish);
        QTimer::singleShot(2000, this, finish);
        m_registration->unregister();
    } else {
        finish();
    }
}

void SipStack::onDisconnected(const QString &reason) {
    m_registration->connectionLost();
    if (!m_shuttingDown)
        Q_EMIT m_agent->disconnected(reason);
}

void SipStack::onMalformed(const QByteArray &raw, const QString &reason) {
    // Answer a request we can still address (RFC 3261 §8.2.2 wants a 400).
    const int headEnd = int(raw.indexOf("\r\n\r\n"));
    const QByteArray head = headEnd < 0 ? raw : raw.left(headEnd);
    if (head.startsWith("SIP/"))
        return;
    SipMessage r = SipMessage::response(400, QStringLiteral("Bad Request"));
    int wanted = 0;
    for (const QByteArray &line : head.split('\n').mid(1)) {
        const int colon = int(line.indexOf(':'));
        if (colon <= 0)
            continue;
        const QString name = text::canonicalHeaderName(QString::fromUtf8(line.left(colon)).trimmed());
        const QString value = QString::fromUtf8(line.mid(colon + 1)).trimmed();
        if (name == u"Via" || name == u"From" || name == u"To" || name == u"Call-ID" || name == u"CSeq") {
            r.addHeader(name, value);
            ++wanted;
        }
    }
    if (wanted < 5)
        return;
    r.addHeader(QStringLiteral("Warning"), QStringLiteral("399 - ") + text::quote(reason));
    m_transport.send(r);
}

void SipStack::onRequest(ServerTransaction *t) {
    const SipMessage &req = t->request();
    const QString missing = req.missingHeader();
    if (!missing.isEmpty()) {
        if (!req.hasHeader(missing))
            return; // nothing to address a response with
        SipMessage r = makeResponse(req, 400, QStringLiteral("Bad Request"));
        r.addHeader(QStringLiteral("Warning"),
                    QStringLiteral("399 - \"missing or repeated %1\"").arg(missing));
        t->respond(r);
        return;
    }
    const auto to = req.to();
    const QString method = req.method();
    if (method == u"OPTIONS") {
        SipMessage r = makeResponse(req, 200, QStringLiteral("OK"), TransactionLayer::newBranch().mid(7, 10));
        r.addHeader(QStringLiteral("Allow"), kAllow);
        r.addHeader(QStringLiteral("Accept"), QStringLiteral("application/sdp"));
        t->respond(r);
        return;
    }
    if (method == u"MESSAGE") {
        t->respond(200, QStringLiteral("OK"), TransactionLayer::newBranch().mid(7, 10));
        IncomingMessage m;
        const auto from = req.from();
        m.fromUri = from ? from->uri().toString() : QString();
        m.fromUser = from ? from->uri().user() : QString();
        m.contentType = req.header(QStringLiteral("Content-Type"));
        m.body = req.body();
        m.requestText = QString::fromUtf8(req.serialize());
        Q_EMIT m_agent->newMessage(m);
        return;
    }
    if (method == u"REFER") {
        t->respond(603, QStringLiteral("Declined"));
        return;
    }
    if (method == u"BYE" || method == u"UPDATE" || method == u"INFO" || method == u"NOTIFY" ||
        (to && !to->tag().isEmpty())) {
        t->respond(481, QStringLiteral("Call/Transaction Does Not Exist"));
        return;
    }
    SipMessage r = makeResponse(req, 405, QStringLiteral("Method Not Allowed"));
    r.addHeader(QStringLiteral("Allow"), kAllow);
    t->respond(r);
}

} // namespace marvik::sip
