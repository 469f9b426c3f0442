/*
 * Plays a STUN server on a loopback UDP socket, so a test decides which address a client learns
 * for itself. Once start() has bound the socket, each readyRead drains the waiting datagrams and
 * counts the Binding requests among them. Unless the mode is Silent, each request gets a reply
 * that pairs mappedAddress with the asker's real port.
 */
#include "stun_stand_in.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QtEndian>

#include <array>

namespace {

constexpr quint32 kMagicCookie = 0x2112A442;
constexpr quint16 kBindingRequest = 0x0001;
constexpr quint16 kBindingSuccess = 0x0101;
constexpr quint16 kMappedAddress = 0x0001;
constexpr quint16 kXorMappedAddress = 0x0020;
constexpr quint16 kFingerprint = 0x8028;
constexpr int kHeaderSize = 20;

// CRC-32 in its reflected form, one byte at a time through a table built on the first call.
// FINGERPRINT needs this variant, inverted at both start and end.
quint32 crc32(const QByteArray &data) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : data)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void append16(QByteArray &out, quint16 value) {
    const quint16 be = qToBigEndian(value);
    out.append(reinterpret_cast<const char *>(&be), 2);
}

void append32(QByteArray &out, quint32 value) {
    const quint32 be = qToBigEndian(value);
    out.append(reinterpret_cast<const char *>(&be), 4);
}

// The length field leaves out the 20-byte header, so this runs after the attributes are appended:
// a 32-byte message gets 12.
void setLength(QByteArray &message) {
    const quint16 be = qToBigEndian(quint16(message.size() - kHeaderSize));
    memcpy(message.data() + 2, &be, 2);
}

} // namespace

StunStandIn::StunStandIn(Mode mode, QObject *parent) : QObject(parent), m_mode(mode) {
    connect(&m_socket, &QUdpSocket::readyRead, this, &StunStandIn::onReadable);
}

bool StunStandIn::start() {
    // Suites run side by side: each takes an address of its own rather than one shared port.
    const quint32 start = QRandomGenerator::global()->bounded(250u);
    for (quint32 i = 0; i < 250; ++i) {
        // Hosts stay within 2 to 251 and wrap round, so each is tried once: start 240 with i 15
        // gives 127.0.0.7.
        const quint32 host = 2 + (start + i) % 250;
        if (m_socket.bind(QHostAddress((127u << 24) | host), port))
            return true;
    }
    return false;
}

void StunStandIn::onReadable() {
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        const QByteArray data = datagram.data();
        // The size check must come first: the type here and the id in answer() are read from raw
        // bytes.
        if (data.size() < kHeaderSize || qFromBigEndian<quint16>(data.constData()) != kBindingRequest)
            continue;
        // Counted before the mode check, so a Silent server still shows that it was asked.
        ++m_requests;
        if (m_mode == Mode::Silent)
            continue;
        m_socket.writeDatagram(answer(data, quint16(datagram.senderPort())), datagram.senderAddress(),
                               quint16(datagram.senderPort()));
        ++m_answers;
    }
}

// A Binding success. ICE asks in both forms: RFC 3489 (no magic cookie) gets MAPPED-ADDRESS,
// RFC 5389 gets XOR-MAPPED-ADDRESS and FINGERPRINT (§12, §15.2, §15.5).
QByteArray StunStandIn::answer(const QByteArray &request, quint16 peerPort) const {
    const bool classic = qFromBigEndian<quint32>(request.constData() + 4) != kMagicCookie;
    const quint32 address = mappedAddress.toIPv4Address();
    QByteArray out;
    append16(out, kBindingSuccess);
    append16(out, 0);
    out.append(request.mid(4, 16)); // magic cookie (or the old id's first part) and transaction id
    if (classic) {
        append16(out, kMappedAddress);
        append16(out, 8);
        append16(out, 0x0001); // IPv4
        append16(out, peerPort);
        append32(out, address);
        setLength(out);
        return out;
    }
    append16(out, kXorMappedAddress);
    append16(out, 8);
    append16(out, 0x0001);
    append16(out, peerPort ^ quint16(kMagicCookie >> 16));
    append32(out, address ^ kMagicCookie);
    append16(out, kFingerprint);
    append16(out, 4);
    append32(out, 0);
    // The length must already include FINGERPRINT when the CRC is taken, though the CRC stops
    // before it: length 20, CRC over the first 32 of 40 bytes.
    setLength(out);
    const quint32 fingerprint = qToBigEndian(crc32(out.left(out.size() - 8)) ^ 0x5354554E);
    memcpy(out.data() + out.size() - 4, &fingerprint, 4);
    return out;
}
