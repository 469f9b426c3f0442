#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUdpSocket>

// A STUN server on loopback for the calls' ICE: it answers RFC 5389 Binding requests, or swallows
// every datagram like a server that never answers. It listens on port 19302 of an address of its
// own in 127.0.0.0/8, since the engine always asks "stun:" host ":19302".
//
// An answer maps the asker to `mappedAddress` (a documentation address by default), as a NAT
// would: a mapped address equal to the host candidate would be dropped by ICE as redundant.
class StunStandIn : public QObject {
    Q_OBJECT
public:
    enum class Mode { Answer, Silent };

    explicit StunStandIn(Mode mode, QObject *parent = nullptr);

    // Binds a free 127.0.0.x:19302; false when none is free.
    bool start();
    // The host name the settings take ("127.0.0.x").
    QString host() const { return m_socket.localAddress().toString(); }
    int requests() const { return m_requests; } // Binding requests seen, retransmissions included
    int answers() const { return m_answers; }

    QHostAddress mappedAddress{QStringLiteral("203.0.113.7")};
    static constexpr quint16 port = 19302;

private:
    void onReadable();
    QByteArray answer(const QByteArray &request, quint16 peerPort) const;

    const Mode m_mode;
    QUdpSocket m_socket;
    int m_requests = 0;
    int m_answers = 0;
};
