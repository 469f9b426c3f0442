#pragma once

#include <QRandomGenerator>
#include <QTcpServer>
#include <QUdpSocket>

#include <memory>
#include <vector>

// Ports on 127.0.0.1 that were free a moment ago, for the servers a suite starts; 0 when none.
namespace marvik::test {

inline int freeTcpPort() {
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

inline int freeUdpPort() {
    QUdpSocket s;
    return s.bind(QHostAddress::LocalHost, 0) ? s.localPort() : 0;
}

// The first of `count` consecutive UDP ports, the first one even (RTP and RTCP pairs), free a
// moment ago. From 10000 to 20000: below the ports the system hands out, and below rtpengine's.
inline int freeUdpPorts(int count) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int first = 10000 + 2 * QRandomGenerator::global()->bounded((10000 - count) / 2);
        std::vector<std::unique_ptr<QUdpSocket>> held;
        bool free = true;
        for (int port = first; free && port < first + count; ++port) {
            held.push_back(std::make_unique<QUdpSocket>());
            free = held.back()->bind(QHostAddress::LocalHost, quint16(port));
        }
        if (free)
            return first;
    }
    return 0;
}

} // namespace marvik::test
