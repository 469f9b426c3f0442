#pragma once

#include "core/rx.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class ClockTimer;
class SoftphoneAgentListener;
class SoftphoneServer;
class SoftphoneUserAgent;
struct SoftphoneAgentSettings;
namespace marvik::data {
struct Softphone;
} // namespace marvik::data

// The SIP account record as the engine reads it: "softphone_number", "softphone_password",
// "wss_url", "sip_uri" (and "uuid", not read). A missing key is a missing value.
using SoftphoneAccount = QMap<QString, QString>;

// The SIP account's sign-in: the account taken over into the engine's values, the agent settings
// built from them and the line's numbers, the sign-in log, and the agent started startDelayMs
// after listening begins, with the engine as its listener, or stopped.
class SoftphoneSignIn : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 startDelayMs = 200;

    // The engine's account values, which only the sign-in writes, and its fixed handshake headers.
    struct Account {
        Rx<QString> &number;
        Rx<QString> &password;
        Rx<QString> &wssUrl;
        Rx<QString> &domain;
        const QMap<QString, QString> &extraHeaders;
    };
    // agent and server may be null: then nothing is started or logged.
    SoftphoneSignIn(SoftphoneUserAgent *agent, SoftphoneServer *server, SoftphoneAgentListener *listener,
                    Account account, QObject *parent = nullptr);

    // The account's values in order, up to the first missing one; false when it has no number or
    // misses a value. An account with a number becomes savedAccount.
    bool takeOver(const SoftphoneAccount &account);
    // startDelayMs from now the listener joins the agent and handleSignIn runs; a start still waiting is
    // replaced.
    void startSoon();
    // A start still waiting never comes.
    void cancelStart();
    // Unregisters and stops the agent, without the listener.
    void stop();
    // Logs the settings and starts the agent with them; without a number or address nothing starts.
    void handleSignIn();

    // The settings handleSignIn starts with, and its log line (never the password).
    SoftphoneAgentSettings agentSettings() const;
    static QString signInLogText(const SoftphoneAgentSettings &settings);
    // The sign-in reply's SIP account in map form: only the values it holds.
    static SoftphoneAccount accountFromRecord(const marvik::data::Softphone &record);
    // The account of the last take-over with a number (process-wide).
    static const std::optional<SoftphoneAccount> &savedAccount();
    // The stored account, logged without its password.
    static SoftphoneAccount storedAccount();

private:
    SoftphoneUserAgent *m_agent;
    SoftphoneServer *m_server;
    SoftphoneAgentListener *m_listener;
    Account m_account;
    QPointer<ClockTimer> m_start;
};
