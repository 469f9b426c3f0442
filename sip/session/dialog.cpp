/*
 * Builds the state of a dialog from the INVITE exchange and makes the requests sent within it.
 * fromUac and fromUas fill the same fields from opposite ends: what is local for the caller is
 * remote for the called side. makeRequest and makeAck then use the remote target, route set and
 * tags without caring which side we are, and matches checks whether a received request belongs
 * here.
 */
#include "sip/session/dialog.h"

namespace marvik::sip {

namespace {

// Works on a copy and drops the tag, because makeRequest and makeAck append the tag themselves and
// would otherwise write it twice.
QString withoutTag(const NameAddr &na) {
    NameAddr copy = na;
    copy.params().remove(QStringLiteral("tag"));
    return copy.toString();
}

// Only the first Contact counts. An empty result means there was none, and fromUac then falls back
// to the address the INVITE was sent to.
QString targetOf(const SipMessage &m) {
    const QList<NameAddr> contacts = m.nameAddrs(QStringLiteral("Contact"));
    return contacts.isEmpty() ? QString() : contacts.first().uri().toString();
}

} // namespace

Dialog Dialog::fromUac(const SipMessage &invite, const SipMessage &response) {
    Dialog d;
    d.callId = invite.callId();
    const auto from = invite.from();
    const auto to = response.to();
    d.localTag = from ? from->tag() : QString();
    d.remoteTag = to ? to->tag() : QString();
    d.localUri = from ? withoutTag(*from) : QString();
    d.remoteUri = to ? withoutTag(*to) : QString();
    d.remoteTarget = targetOf(response);
    if (d.remoteTarget.isEmpty())
        d.remoteTarget = invite.requestUri();
    const QList<NameAddr> rr = response.nameAddrs(QStringLiteral("Record-Route"));
    // The caller reads Record-Route backwards: proxies put themselves on top as the INVITE passes,
    // so the one nearest to us is last. "P2, P1" becomes the route P1, P2.
    for (auto it = rr.crbegin(); it != rr.crend(); ++it)
        d.routeSet << it->toString();
    // Continues from the INVITE's number, so the next request in the dialog is one higher, as the
    // peer expects.
    d.localCSeq = invite.cseq() ? invite.cseq()->number : 1;
    return d;
}

Dialog Dialog::fromUas(const SipMessage &invite, const QString &localTag) {
    Dialog d;
    d.callId = invite.callId();
    const auto from = invite.from();
    const auto to = invite.to();
    d.localTag = localTag;
    d.remoteTag = from ? from->tag() : QString();
    d.localUri = to ? withoutTag(*to) : QString();
    d.remoteUri = from ? withoutTag(*from) : QString();
    d.remoteTarget = targetOf(invite);
    // The called side keeps the order as received, since here the nearest proxy is already on top.
    for (const NameAddr &r : invite.nameAddrs(QStringLiteral("Record-Route")))
        d.routeSet << r.toString();
    // The INVITE's number is the starting point for the order check on later requests from the
    // peer.
    d.remoteCSeq = invite.cseq() ? invite.cseq()->number : 0;
    d.hasRemoteCSeq = true;
    // Our own numbering is independent of the peer's; makeRequest counts up first, so our first
    // request carries 1.
    d.localCSeq = 0;
    return d;
}

// Every call uses up a CSeq, even if the message is never sent. A caller that needs the number
// later, such as for an ACK, reads localCSeq right after.
SipMessage Dialog::makeRequest(const QString &method, const QString &contact, const QString &userAgent) {
    SipMessage m = SipMessage::request(method, remoteTarget);
    for (const QString &r : routeSet)
        m.addHeader(QStringLiteral("Route"), r);
    m.addHeader(QStringLiteral("Max-Forwards"), QStringLiteral("70"));
    m.addHeader(QStringLiteral("To"), remoteUri + QStringLiteral(";tag=") + remoteTag);
    m.addHeader(QStringLiteral("From"), localUri + QStringLiteral(";tag=") + localTag);
    m.addHeader(QStringLiteral("Call-ID"), callId);
    m.addHeader(QStringLiteral("CSeq"), QStringLiteral("%1 %2").arg(++localCSeq).arg(method));
    if (method == u"INVITE" || method == u"UPDATE")
        m.addHeader(QStringLiteral("Contact"), contact);
    if (!userAgent.isEmpty())
        m.addHeader(QStringLiteral("User-Agent"), userAgent);
    return m;
}

// Takes the INVITE's number from the caller and is const: an ACK shares the CSeq of its INVITE and
// must not advance the count. The same ACK can therefore be made again for a repeated 2xx.
SipMessage Dialog::makeAck(quint32 inviteCSeq, const QString &contact, const QString &userAgent) const {
    SipMessage m = SipMessage::request(QStringLiteral("ACK"), remoteTarget);
    for (const QString &r : routeSet)
        m.addHeader(QStringLiteral("Route"), r);
    m.addHeader(QStringLiteral("Max-Forwards"), QStringLiteral("70"));
    m.addHeader(QStringLiteral("To"), remoteUri + QStringLiteral(";tag=") + remoteTag);
    m.addHeader(QStringLiteral("From"), localUri + QStringLiteral(";tag=") + localTag);
    m.addHeader(QStringLiteral("Call-ID"), callId);
    m.addHeader(QStringLiteral("CSeq"), QStringLiteral("%1 ACK").arg(inviteCSeq));
    m.addHeader(QStringLiteral("Contact"), contact);
    if (!userAgent.isEmpty())
        m.addHeader(QStringLiteral("User-Agent"), userAgent);
    return m;
}

bool Dialog::matches(const SipMessage &request) const {
    const auto from = request.from();
    const auto to = request.to();
    // The request comes from the peer, so its From tag is our remote tag and its To tag our local
    // one. A request without From or To does not match.
    return request.callId() == callId && from && to && from->tag() == remoteTag && to->tag() == localTag;
}

} // namespace marvik::sip
