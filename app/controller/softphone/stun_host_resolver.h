#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class ClockTimer;

// The STUN servers of the calls with their host names looked up ahead: at sign-in, in the
// background, each lookup bounded by a deadline, and again when the answer is old. A call hands
// ICE numeric addresses and never waits on a name lookup (given a name, the ICE agent looks it up
// on every call, and the offer waits for it); a name that does not resolve is left out at once.
class StunHostResolver : public QObject {
    Q_OBJECT
public:
    using Found = std::function<void(const QList<QHostAddress> &addresses)>;
    // Looks host up and calls found once with its addresses (none when it does not resolve),
    // later, on this thread, and never after context is gone.
    using Lookup = std::function<void(const QString &host, QObject *context, Found found)>;
    // The system's resolver (QHostInfo).
    static Lookup systemLookup();

    // QHostInfo gives no TTL. Public STUN hosts publish about five minutes, and a lookup that
    // often costs nothing; an address that moved meanwhile costs a call only the gathering bound
    // after its host candidates. The old address serves until the new one is there.
    static constexpr qint64 refreshMs = 5 * 60 * 1000;
    // A name that did not resolve, or whose lookup ran out, is asked again this soon.
    static constexpr qint64 retryMs = 60 * 1000;
    // A lookup that has not answered by then counts as failed; a late answer is dropped.
    static constexpr qint64 lookupDeadlineMs = 5000;

    explicit StunHostResolver(Lookup lookup = systemLookup(), QObject *parent = nullptr);

    // The servers ("stun:" host ":" port) whose names are looked up from now on; names already
    // known keep their addresses, names no longer listed are forgotten.
    void setServers(const QStringList &servers);
    // servers as a call hands them to ICE, in order: an address as it is, a name replaced by its
    // address ("stun:203.0.113.7:19302") or left out while it has none.
    QStringList resolve(const QStringList &servers) const;

private:
    struct Host {
        QHostAddress address;       // null until a lookup found one
        QPointer<ClockTimer> timer; // the next lookup, or the deadline of the one in flight
        QPointer<QObject> lookup;   // the lookup in flight: the context of its answer
    };
    void lookUp(const QString &name);
    void settle(const QString &name, const QList<QHostAddress> &addresses);
    void arm(Host &host, qint64 ms, std::function<void()> fire);
    static void drop(Host &host);

    Lookup m_lookup;
    QHash<QString, Host> m_hosts; // by lower-case name
};
