#pragma once

#include "sip/message/authenticator.h"
#include "sip/message/sip_uri.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace marvik::sip {

class ClientTransaction;
class SipMessage;
class TransactionLayer;

// Keeps one binding of our address at the registrar (RFC 3261 §10): digest on
// 401/407, refresh before expiry with the same Call-ID and a rising CSeq, 423.
class Registration : public QObject {
    Q_OBJECT
public:
    struct Account {
        SipUri aor; // sip:user@domain
        QString displayName;
        DigestCredentials credentials;
        QString userAgent;
        int expires = 600;
    };

    Registration(TransactionLayer *layer, const Account &account, QObject *parent = nullptr);

    void registerNow(); // also after every reconnect
    void unregister();  // Expires 0
    bool isRegistered() const { return m_registered; }
    // Our Contact, also used by calls: <sip:user@x.invalid;transport=ws>
    QString contactUri() const;
    // The transport went away: the binding is assumed lost until registerNow().
    void connectionLost();
    int expires() const { return m_expires; }

Q_SIGNALS:
    void registered();
    void unregistered();
    void failed(int code, const QString &reason);

private:
    void send(int expires);
    void onResponse(const SipMessage &response, int expires);
    void onFailed(int code, const QString &reason);

    TransactionLayer *m_layer;
    Account m_account;
    QString m_callId;
    QString m_fromTag;
    quint32 m_cseq = 0;
    int m_expires;
    bool m_registered = false;
    QPointer<ClientTransaction> m_pending;
    QTimer m_refresh;
    Authenticator m_auth;
    bool m_retriedMinExpires = false;
};

} // namespace marvik::sip
