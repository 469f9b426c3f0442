/*
 * Binds one SIP connection to the user agent: requests that surface from the transaction layer go
 * to the call whose dialog they match or are answered here, and connection, registration and call
 * signals are passed on to the agent. start() opens the socket, and each successful connect
 * triggers a registration while one is wanted. shutdown() runs the reverse path of hangup,
 * unregister, close and deferred deletion. The call list holds weak pointers, and the teardown and
 * connection-loss loops walk a copy because a call may drop out of the list meanwhile.
 */
#include "sip/sip_stack.h"

namespace marvik::sip {

// m_layer connects to the transport in its own constructor, before the connections made below. Qt
// runs slots in connection order, so when the socket drops the layer has already failed its
// transactions by the time onDisconnected() reaches the calls.
SipStack::SipStack(UserAgent *agent, media::MediaEngine *media, const UserAgentSettings &settings,
                   const SipUri &aor, QObject *parent)
    : QObject(parent), m_agent(agent), m_media(media), m_settings(settings), m_aor(aor), m_transport(this),
      m_layer(&m_transport, this) {
    // Keeps T2 from falling below T1: a T1 of 500 gives 4000, a T1 of 5000 gives 5000.
    m_layer.setTimers({settings.t1Ms, std::max(settings.t1Ms, 4000)});
    Registration::Account account;
    account.aor = aor;
    account.displayName = settings.displayName;
    account.credentials = {settings.authorizationUser.isEmpty() ? aor.user() : settings.authorizationUser,
                           settings.password};
    account.userAgent = settings.userAgent;
    account.expires = settings.registerExpires;
    m_registration = std::make_unique<Registration>(&m_layer, account);

    // Runs on reconnects too, so registration is renewed after each drop. The flag is read after
    // the agent's signal, so a directly connected slot can still call it off.
    connect(&m_transport, &SipTransport::connected, this, [this] {
        Q_EMIT m_agent->connected();
        if (m_wantRegistered && !m_shuttingDown)
            m_registration->registerNow();
    });
    connect(&m_transport, &SipTransport::disconnected, this, &SipStack::onDisconnected);
    connect(&m_transport, &SipTransport::malformedReceived, this, &SipStack::onMalformed);
    connect(&m_transport, &SipTransport::traced, m_agent, &UserAgent::traced);
    connect(&m_layer, &TransactionLayer::requestReceived, this, &SipStack::onRequest);
    connect(&m_layer, &TransactionLayer::ackReceived, this, [this](const SipMessage &ack) {
        if (Call *c = findCall(ack))
            c->onAck(ack);
    });
    // Matching on Call-ID alone lets a 2xx from another fork, which carries a different To tag,
    // still reach the call that sent the INVITE.
    connect(&m_layer, &TransactionLayer::strayResponse, this, [this](const SipMessage &r) {
        for (const QPointer<Call> &c : std::as_const(m_calls))
            if (c && c->direction() == Call::Direction::Outgoing && c->m_invite.callId() == r.callId()) {
                // Returns straight after the handler, since a forget() from inside it would change
                // the list being walked.
                c->onStrayResponse(r);
                return;
            }
    });
    connect(m_registration.get(), &Registration::registered, m_agent, &UserAgent::registered);
    connect(m_registration.get(), &Registration::unregistered, m_agent, &UserAgent::unregistered);
    connect(m_registration.get(), &Registration::failed, m_agent, &UserAgent::registrationFailed);
}

SipStack::~SipStack() {
    // Calls go first: they refer to the transactions and the list below.
    const auto calls = m_calls;
    // Emptied before the deletions so that a forget() during them finds nothing to remove. Left to
    // QObject's child cleanup, the calls would die only after m_layer and m_registration.
    m_calls.clear();
    for (const QPointer<Call> &c : calls)
        delete c.data();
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
    // Set before the hangups: from here on a reconnect no longer registers and onDisconnected() no
    // longer tells the agent.
    m_shuttingDown = true;
    // Signals of this run no longer reach the agent; a new run may be starting.
    const auto calls = m_calls;
    for (const QPointer<Call> &c : calls)
        if (c)
            c->hangup();
    // Cut only after hangup(), so events emitted during it still reach the agent. The lambda in
    // adopt() has m_agent as its context object, so this severs it as well.
    for (const QPointer<Call> &c : calls)
        if (c)
            c->disconnect(m_agent);
    m_registration->disconnect(m_agent);
    m_transport.disconnect(m_agent);
    // The stack goes once the socket has closed, so the last requests and the close frame are flushed.
    auto finish = [this] {
        // The unregister reply, its failure and the 2000 ms timer can each get here; the first one
        // wins.
        if (m_closing)
            return;
        m_closing = true;
        // Connected before stop() so that a close reported from inside it is not missed. The timer
        // covers a socket that never reports closing, which bounds the whole wait at about 2000 +
        // 3000 ms.
        connect(&m_transport, &SipTransport::disconnected, this, &QObject::deleteLater);
        QTimer::singleShot(3000, this, &QObject::deleteLater);
        m_transport.stop();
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
    const auto calls = m_calls;
    for (const QPointer<Call> &c : calls)
        if (c)
            c->connectionLost();
    m_registration->connectionLost();
    if (!m_shuttingDown)
        Q_EMIT m_agent->disconnected(reason);
}

void SipStack::onMalformed(const QByteArray &raw, const QString &reason) {
    // Answer a request we can still address (RFC 3261 §8.2.2 wants a 400).
    const int headEnd = int(raw.indexOf("\r\n\r\n"));
    const QByteArray head = headEnd < 0 ? raw : raw.left(headEnd);
    // A response is never answered, however broken it is.
    if (head.startsWith("SIP/"))
        return;
    SipMessage r = SipMessage::response(400, QStringLiteral("Bad Request"));
    int wanted = 0;
    // mid(1) skips the request line. Trimming the value also removes the CR left over from
    // splitting at LF.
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
    // Goes straight to the transport, because a message that failed to parse never got a server
    // transaction.
    m_transport.send(r);
}

void SipStack::onRequest(ServerTransaction *t) {
    const SipMessage &req = t->request();
    const QString missing = req.missingHeader();
    if (!missing.isEmpty()) {
        // missingHeader() also reports a repeated header. That one is present, so the request can
        // still be answered with a 400.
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
    // A To tag marks a request inside a dialog. It must belong to a known call, and even an INVITE
    // with a tag never reaches onInvite().
    if (to && !to->tag().isEmpty()) {
        if (Call *c = findCall(req))
            c->handleInDialog(t);
        else
            t->respond(481, QStringLiteral("Call/Transaction Does Not Exist"));
        return;
    }
    if (method == u"INVITE") {
        onInvite(t);
        return;
    }
    if (method == u"OPTIONS") {
        // newBranch() starts with a seven-character cookie, so mid(7, 10) takes up to ten of the
        // random characters after it as the To tag.
        SipMessage r = makeResponse(req, 200, QStringLiteral("OK"), TransactionLayer::newBranch().mid(7, 10));
        r.addHeader(QStringLiteral("Allow"), kAllow);
        r.addHeader(QStringLiteral("Accept"), QStringLiteral("application/sdp"));
        t->respond(r);
        return;
    }
    if (method == u"MESSAGE") {
        // The final response terminates the transaction, but only through deleteLater(), so req
        // stays valid for the reads below.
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
    // These methods only make sense within a dialog, and a request without a To tag has none.
    if (method == u"BYE" || method == u"UPDATE" || method == u"INFO" || method == u"NOTIFY") {
        t->respond(481, QStringLiteral("Call/Transaction Does Not Exist"));
        return;
    }
    SipMessage r = makeResponse(req, 405, QStringLiteral("Method Not Allowed"));
    r.addHeader(QStringLiteral("Allow"), kAllow);
    t->respond(r);
}

// Each check answers with its own error and stops, so a Call is created only for an INVITE that
// passes them all.
void SipStack::onInvite(ServerTransaction *t) {
    const SipMessage &req = t->request();
    // One live call at a time. A call that has ended but is still listed does not make the line
    // busy.
    for (const QPointer<Call> &c : std::as_const(m_calls))
        if (c && !c->isEnded()) {
            t->respond(486, QStringLiteral("Busy Here"), TransactionLayer::newBranch().mid(7, 10));
            return;
        }
    // Only the timer extension is accepted. "timer, 100rel" splits into two entries; the first
    // passes and the second yields a 420 with "Unsupported: 100rel".
    for (const QString &require : req.headers(QStringLiteral("Require")))
        for (const QString &ext : require.split(u','))
            if (ext.trimmed().compare(QStringLiteral("timer"), Qt::CaseInsensitive) != 0) {
                SipMessage r = makeResponse(req, 420, QStringLiteral("Bad Extension"));
                r.addHeader(QStringLiteral("Unsupported"), ext.trimmed());
                t->respond(r);
                return;
            }
    // An INVITE without a body is let through and needs no Content-Type. The prefix test allows
    // parameters after the media type.
    if (!req.body().isEmpty() && !req.header(QStringLiteral("Content-Type"))
                                      .startsWith(QStringLiteral("application/sdp"), Qt::CaseInsensitive)) {
        SipMessage r = makeResponse(req, 415, QStringLiteral("Unsupported Media Type"));
        r.addHeader(QStringLiteral("Accept"), QStringLiteral("application/sdp"));
        t->respond(r);
        return;
    }
    // Nothing rings for an offer we cannot answer (RFC 3261 §13.3.1.3).
    if (!req.body().isEmpty() && m_media && !m_media->canAnswer(QString::fromUtf8(req.body()))) {
        t->respond(488, QStringLiteral("Not Acceptable Here"), TransactionLayer::newBranch().mid(7, 10));
        return;
    }
    // "1800;refresher=uac" is cut at the semicolon and gives 1800. Text that is not a number gives
    // 0, which any positive minimum rejects.
    const int se = req.header(QStringLiteral("Session-Expires")).section(u';', 0, 0).trimmed().toInt();
    if (req.hasHeader(QStringLiteral("Session-Expires")) && se < m_settings.minSessionExpires) {
        SipMessage r = makeResponse(req, 422, QStringLiteral("Session Interval Too Small"));
        r.addHeader(QStringLiteral("Min-SE"), QString::number(m_settings.minSessionExpires));
        t->respond(r);
        return;
    }
    // Adopted before it starts, so the first events already reach the agent.
    adopt(new Call(this, Call::Direction::Incoming, this))->startIncoming(t);
}

Call *SipStack::adopt(Call *call) {
    m_calls.append(call);
    // Captures the agent rather than the stack, so forwarding an event does not touch this object.
    connect(call, &Call::event, m_agent,
            [agent = m_agent, call](const CallEvent &e) { Q_EMIT agent->callEvent(call, e); });
    return call;
}

// Until this call has ended, onInvite() answers new INVITEs with 486.
void SipStack::placeCall(const SipUri &target, media::MediaStreamPtr microphone) {
    adopt(new Call(this, Call::Direction::Outgoing, this))->startOutgoing(target, std::move(microphone));
}

// Only drops the list entry; the Call itself is not deleted here.
void SipStack::forget(Call *call) {
    m_calls.removeAll(call);
}

// Calls that have no dialog yet are skipped, so a null result can also mean the call is still
// being set up.
Call *SipStack::findCall(const SipMessage &inDialog) const {
    for (const QPointer<Call> &c : m_calls)
        if (c && c->m_haveDialog && c->m_dialog.matches(inDialog))
            return c;
    return nullptr;
}

} // namespace marvik::sip
