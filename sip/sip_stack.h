#pragma once

#include "sip/registration/registration.h"
#include "sip/session/call.h"
#include "sip/transaction/transaction_layer.h"
#include "sip/transport/sip_transport.h"
#include "sip/user_agent.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

namespace marvik::sip {

// The methods we answer: the Allow header of our INVITEs, 200s and OPTIONS replies.
inline const QString kAllow = QStringLiteral("INVITE,ACK,CANCEL,BYE,UPDATE,MESSAGE,OPTIONS,INFO,NOTIFY");

// One run of the user agent, from start() to stop(): the socket, the
// transactions, the registration and the calls. stop() lets it unregister and
// close on its own while a new run may already be starting.
class SipStack : public QObject {
    Q_OBJECT
public:
    SipStack(UserAgent *agent, media::MediaEngine *media, const UserAgentSettings &settings,
             const SipUri &aor, QObject *parent = nullptr);
    ~SipStack() override;

    void start();
    // Ends every call, unregisters when registered, closes, then deletes itself.
    void shutdown();

    SipTransport *transport() { return &m_transport; }
    TransactionLayer *layer() { return &m_layer; }
    Registration *registration() { return m_registration.get(); }
    const UserAgentSettings &settings() const { return m_settings; }
    const SipUri &aor() const { return m_aor; }
    media::MediaEngine *media() const { return m_media; }
    UserAgent *agent() const { return m_agent; }
    bool wantsRegistration() const { return m_wantRegistered; }
    void setWantsRegistration(bool want) { m_wantRegistered = want; }

    // The Contact we put in dialogs: the registration's.
    QString contact() const { return m_registration->contactUri(); }
    void placeCall(const SipUri &target, media::MediaStreamPtr microphone);
    void forget(Call *call);

private:
    void onRequest(ServerTransaction *t);
    void onMalformed(const QByteArray &raw, const QString &reason);
    void onDisconnected(const QString &reason);
    void onInvite(ServerTransaction *t);
    Call *adopt(Call *call);
    Call *findCall(const SipMessage &inDialog) const;

    UserAgent *m_agent;
    media::MediaEngine *m_media;
    UserAgentSettings m_settings;
    SipUri m_aor;
    SipTransport m_transport;
    TransactionLayer m_layer;
    std::unique_ptr<Registration> m_registration;
    QList<QPointer<Call>> m_calls;
    bool m_wantRegistered = true;
    bool m_shuttingDown = false;
    bool m_closing = false;
};

} // namespace marvik::sip
