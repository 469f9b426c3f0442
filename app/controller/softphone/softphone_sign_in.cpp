/*
 * Turns a SIP account record into agent settings and starts or stops the agent with them. An
 * account passes from accountFromRecord or storedAccount through takeOver, which writes the
 * engine's shared Rx values. handleSignIn later reads those values back through agentSettings, so
 * takeOver has to succeed before startSoon is of use. The last account with a number also stays in
 * a process-wide slot that outlives any single SoftphoneSignIn.
 */
#include "controller/softphone/softphone_sign_in.h"

#include "controller/softphone/softphone_server.h"
#include "controller/softphone/softphone_user_agent.h"
#include "core/clock.h"
#include "network/data/softphone.h"
#include "util/app_settings.h"
#include "util/logger.h"
#include "util/preference.h"

namespace {

// A function-local static, so the slot is built at first use and is empty until the first
// successful number check in takeOver.
std::optional<SoftphoneAccount> &lastAccount() {
    static std::optional<SoftphoneAccount> account;
    return account;
}

const QString kNumber = QStringLiteral("softphone_number");
const QString kPassword = QStringLiteral("softphone_password");
const QString kWssUrl = QStringLiteral("wss_url");
const QString kSipUri = QStringLiteral("sip_uri");

} // namespace

SoftphoneSignIn::SoftphoneSignIn(SoftphoneUserAgent *agent, SoftphoneServer *server,
                                 SoftphoneAgentListener *listener, Account account, QObject *parent)
    : QObject(parent), m_agent(agent), m_server(server), m_listener(listener), m_account(account) {}

SoftphoneAccount SoftphoneSignIn::accountFromRecord(const marvik::data::Softphone &record) {
    SoftphoneAccount account;
    // The pairs hold references into record, which outlives the loop, so no optional is copied.
    const std::pair<QString, const std::optional<QString> &> values[] = {
        {QStringLiteral("uuid"), record.uuid},
        {kNumber, record.softphone_number},
        {kPassword, record.softphone_password},
        {kWssUrl, record.wss_url},
        {kSipUri, record.sip_uri}};
    for (const auto &[key, value] : values) {
        // A value that is present but empty is still inserted. takeOver can therefore tell an
        // empty value from a missing key.
        if (value)
            account.insert(key, *value);
    }
    return account;
}

const std::optional<SoftphoneAccount> &SoftphoneSignIn::savedAccount() {
    return lastAccount();
}

SoftphoneAccount SoftphoneSignIn::storedAccount() {
    SoftphoneAccount account = Preference::instance().getSoftPhoneAccount();
    // The password is removed from a copy; the caller still gets the full account.
    SoftphoneAccount shown = account;
    shown.remove(kPassword);
    QStringList entries;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        entries << it.key() + QStringLiteral(": ") + it.value();
    logger().d(QStringLiteral("softPhoneJson = {") + entries.join(QStringLiteral(", ")) + QLatin1Char('}'));
    return account;
}

bool SoftphoneSignIn::takeOver(const SoftphoneAccount &account) {
    // value() gives an empty string for an absent key, so a missing and an empty number end here
    // alike, before savedAccount or any engine value changes.
    if (account.value(kNumber).isEmpty()) {
        consoleLine(QStringLiteral("softphone initSoftphone :: the account has no number; not listening"));
        return false;
    }
    // Stored before the other values are checked, so savedAccount may hold an account for which
    // this returns false.
    lastAccount() = account;
    const std::pair<const QString &, Rx<QString> &> fields[] = {{kNumber, m_account.number},
                                                                {kPassword, m_account.password},
                                                                {kWssUrl, m_account.wssUrl},
                                                                {kSipUri, m_account.domain}};
    // The array order decides what is written before a gap: without "wss_url", number and password
    // are set, then the loop returns false and the address and domain keep their earlier values.
    for (const auto &[key, field] : fields) {
        // Only the key's presence counts here. An empty "wss_url" passes and is caught in
        // handleSignIn.
        if (!account.contains(key)) {
            consoleLine(QStringLiteral("softphone initSoftphone :: the account has no ") + key);
            return false;
        }
        field.set(account.value(key));
    }
    return true;
}

void SoftphoneSignIn::startSoon() {
    cancelStart();
    m_start = Clock::current().startTimer(startDelayMs, false, this, [this] {
        // The timer is running this very callback, so it may only be deleted later; m_start
        // becomes null once it is gone.
        m_start->deleteLater();
        // The listener joins before the agent starts, so it hears the first registration events
        // too.
        if (m_agent)
            m_agent->addListener(m_listener);
        handleSignIn();
    });
}

void SoftphoneSignIn::cancelStart() {
    // m_start is a QPointer and clears itself on the delete, so a second call does nothing.
    if (m_start)
        delete m_start;
}

void SoftphoneSignIn::stop() {
    // A start still waiting would register again after this stop.
    cancelStart();
    // The listener is still attached during unregister() and gone before stop(), so events raised
    // while the agent stops don't reach the engine.
    if (m_agent) {
        m_agent->unregister();
        m_agent->removeListener(m_listener);
        m_agent->stop();
    }
}

SoftphoneAgentSettings SoftphoneSignIn::agentSettings() const {
    const Preference &preference = Preference::instance();
    const QString line = preference.getCurrentUserLine();
    const QString sendNumber = preference.getSendNumber();
    SoftphoneAgentSettings settings;
    settings.webSocketUrl = m_account.wssUrl();
    settings.extraHeaders = m_account.extraHeaders;
    settings.webSocketUserAgent = QStringLiteral("marvik");
    settings.uri = m_account.number() + QLatin1Char('@') + m_account.domain();
    settings.authorizationUser = m_account.number();
    settings.password = m_account.password();
    settings.displayName = (sendNumber.isEmpty() ? line : sendNumber) + QLatin1Char('!') + line;
    settings.userAgent = QStringLiteral("marvik SIP Client v1.0.1");
    settings.dtmfMode = QStringLiteral("RFC2833");
    // Each configured host becomes one entry such as "stun:host:19302", the form StunHostResolver
    // parses.
    for (const QString &host : AppSettings::current().stunHosts)
        settings.iceServers << QStringLiteral("stun:") + host + QStringLiteral(":19302");
    return settings;
}

QString SoftphoneSignIn::signInLogText(const SoftphoneAgentSettings &settings) {
    // The header map in the order the handshake sends it; the password is never part of it.
    QStringList headers;
    // Just these two headers are copied into the log text; another entry in extraHeaders would not
    // show up.
    for (const QString &name : {QStringLiteral("Origin"), QStringLiteral("Host")}) {
        if (settings.extraHeaders.contains(name))
            headers << name + QStringLiteral(": ") + settings.extraHeaders.value(name);
    }
    return QStringLiteral("softphone handleSignIn :: platform = WINDOWS") +
           QStringLiteral(", webSocketUrl = ") + settings.webSocketUrl +
           QStringLiteral(", extraHeaders = {") + headers.join(QStringLiteral(", ")) +
           QStringLiteral("}, uri = ") + settings.uri + QStringLiteral(", authorizationUser = ") +
           settings.authorizationUser + QStringLiteral(", displayName = ") + settings.displayName +
           QStringLiteral(", userAgent = ") + settings.userAgent +
           QStringLiteral(", dtmfMode = DtmfMode.RFC2833");
}

void SoftphoneSignIn::handleSignIn() {
    const SoftphoneAgentSettings settings = agentSettings();
    // Checked again because the engine's values may be empty here even after takeOver, or when it
    // never ran. Returning before the log means an incomplete account sends nothing to the server
    // either.
    if (m_account.number().isEmpty() || m_account.wssUrl().isEmpty()) {
        consoleLine(QStringLiteral("softphone handleSignIn :: no SIP account (number or address missing); "
                                   "the agent is not started"));
        return;
    }
    const Preference &preference = Preference::instance();
    // Logged before the start and independently of it: with a server but no agent the line is
    // still sent.
    if (m_server)
        m_server->sendLog(preference.getAuthToken(), preference.getUserId(), signInLogText(settings));
    if (m_agent) {
        // A signed-in teacher takes calls: their audio is readied now, not at the first one.
        m_agent->prepareMedia();
        m_agent->start(settings);
    }
}
