/*
 * Keeps a numeric address ready for each STUN host name, so that resolve only reads a table.
 * setServers adds and removes names, and each name then cycles on its own: lookUp starts a query
 * with a deadline, settle takes the answer or the failure and arms the timer for the next lookUp.
 * A Host has one timer, which is either that deadline or the wait for the next query.
 */
#include "controller/softphone/stun_host_resolver.h"

#include "core/clock.h"

#include <QHostInfo>

#include <optional>

namespace {

// "stun:" ["//"] host [":" port], as the sign-in builds them: the host and what follows it.
struct StunServer {
    QString host;
    QString port; // ":19302", or empty
};

// "stun:host:19302" gives "host" and ":19302". The colon stays with the port, so resolve can
// append it unchanged, and an empty port adds nothing.
std::optional<StunServer> parse(const QString &server) {
    QString rest = server.trimmed();
    if (!rest.startsWith(QLatin1String("stun:"), Qt::CaseInsensitive))
        return std::nullopt;
    rest = rest.mid(5);
    if (rest.startsWith(QLatin1String("//")))
        rest = rest.mid(2);
    // A bracketed host may contain colons itself, so it is cut at "]" before the search for the
    // port's colon: "[host]:19302" gives "host" and ":19302".
    if (rest.startsWith(QLatin1Char('['))) {
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        return StunServer{rest.mid(1, close - 1), rest.mid(close + 1)};
    }
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return StunServer{rest, QString()};
    return StunServer{rest.left(colon), rest.mid(colon)};
}

bool isAddress(const QString &host) {
    return !QHostAddress(host).isNull();
}

// IPv4 first: behind the school's NAT an IPv6 server maps nothing the peer could use.
QHostAddress preferred(const QList<QHostAddress> &addresses) {
    for (const QHostAddress &a : addresses)
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a;
    for (const QHostAddress &a : addresses)
        if (!a.isNull())
            return a;
    return {};
}

} // namespace

StunHostResolver::Lookup StunHostResolver::systemLookup() {
    return [](const QString &host, QObject *context, Found found) {
        QHostInfo::lookupHost(host, context, [found = std::move(found)](const QHostInfo &info) {
            found(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>());
        });
    };
}

StunHostResolver::StunHostResolver(Lookup lookup, QObject *parent)
    : QObject(parent), m_lookup(std::move(lookup)) {}

void StunHostResolver::setServers(const QStringList &servers) {
    QStringList names;
    for (const QString &server : servers) {
        const auto s = parse(server);
        // Numeric addresses need no lookup, and text that does not parse is skipped; resolve
        // passes both through unchanged.
        if (s && !s->host.isEmpty() && !isAddress(s->host))
            names << s->host.toLower();
    }
    for (auto it = m_hosts.begin(); it != m_hosts.end();) {
        if (names.contains(it.key())) {
            ++it;
            continue;
        }
        // Erasing the entry alone would leave its timer and lookup context alive as children of
        // this resolver.
        drop(*it);
        it = m_hosts.erase(it);
    }
    // lookUp inserts the name at once, so a name listed twice is queried once.
    for (const QString &name : std::as_const(names))
        if (!m_hosts.contains(name))
            lookUp(name);
}

QStringList StunHostResolver::resolve(const QStringList &servers) const {
    QStringList out;
    for (const QString &server : servers) {
        const auto s = parse(server);
        if (!s || isAddress(s->host)) {
            out << server; // not ours to judge, or already numeric
            continue;
        }
        // An unknown name yields a default Host with a null address and is left out like one that
        // has not resolved yet.
        const QHostAddress address = m_hosts.value(s->host.toLower()).address;
        if (address.isNull())
            continue;
        // IPv6 needs brackets to keep its own colons apart from the port's.
        const QString text = address.protocol() == QAbstractSocket::IPv6Protocol
                                 ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                                 : address.toString();
        out << QStringLiteral("stun:") + text + s->port;
    }
    return out;
}

void StunHostResolver::lookUp(const QString &name) {
    Host &host = m_hosts[name];
    if (host.lookup)
        host.lookup->deleteLater();
    auto *context = new QObject(this);
    host.lookup = context;
    // Armed before the query goes out. If the deadline fires first, settle gets an empty list and
    // treats it as a failure.
    arm(host, lookupDeadlineMs, [this, name] { settle(name, {}); });
    m_lookup(name, context, [this, name, context](const QList<QHostAddress> &addresses) {
        // deleteLater leaves an old context alive for a moment, so its answer could still arrive;
        // comparing contexts lets only the current lookup settle the name.
        if (m_hosts.value(name).lookup == context)
            settle(name, addresses);
    });
}

void StunHostResolver::settle(const QString &name, const QList<QHostAddress> &addresses) {
    // The name may have been dropped by setServers in the meantime.
    const auto it = m_hosts.find(name);
    if (it == m_hosts.end())
        return;
    Host &host = *it;
    if (host.lookup)
        host.lookup->deleteLater(); // whatever it still says goes nowhere
    host.lookup = nullptr;
    const QHostAddress found = preferred(addresses);
    // A refresh that fails keeps the last address: a resolver that is down for a while does not
    // take STUN away from the calls.
    if (!found.isNull())
        host.address = found;
    // Replaces the deadline timer: the next query comes after 5 minutes with an address, after 1
    // minute without, even if an older address is still being served.
    arm(host, found.isNull() ? retryMs : refreshMs, [this, name] { lookUp(name); });
}

void StunHostResolver::arm(Host &host, qint64 ms, std::function<void()> fire) {
    if (host.timer) {
        // It may be the one firing now.
        host.timer->stop();
        host.timer->deleteLater();
    }
    host.timer = Clock::current().startTimer(ms, false, this, std::move(fire));
}

void StunHostResolver::drop(Host &host) {
    if (host.timer) {
        host.timer->stop();
        host.timer->deleteLater();
    }
    if (host.lookup)
        host.lookup->deleteLater();
}
