/*
 * Turns payloads into WebSocket frames and a byte stream back into events. encodeFrame() keeps no
 * state, while FrameDecoder holds unread bytes and a half-received message between calls to
 * feed(). Control frames become events at once; data frames are joined until the final fragment. A
 * violation goes through fail(), which records the close code and reason for the caller to close
 * with.
 */
#include "sip/transport/websocket_frame.h"

#include <QRandomGenerator>
#include <QStringDecoder>

namespace marvik::sip::ws {

QByteArray encodeFrame(Opcode opcode, const QByteArray &payload, bool fin, bool mask) {
    QByteArray out;
    // 14 is the largest header: 2 bytes, 8 of extended length and 4 of mask key.
    out.reserve(payload.size() + 14);
    out += char((fin ? 0x80 : 0) | opcode);
    const quint64 len = quint64(payload.size());
    const char maskBit = mask ? char(0x80) : char(0);
    // The shortest of three forms: 125 fits in the second byte, 300 goes out as 126, 0x01, 0x2C,
    // and 65536 as 127 followed by eight bytes, highest first.
    if (len < 126) {
        out += char(maskBit | char(len));
    } else if (len <= 0xffff) {
        out += char(maskBit | 126);
        out += char(len >> 8);
        out += char(len & 0xff);
    } else {
        out += char(maskBit | 127);
        for (int i = 7; i >= 0; --i)
            out += char((len >> (8 * i)) & 0xff);
    }
    if (!mask)
        return out + payload;
    // A new key for each frame, sent ahead of the payload so that the peer can undo the XOR.
    const quint32 key = QRandomGenerator::system()->generate();
    char k[4] = {char(key >> 24), char(key >> 16), char(key >> 8), char(key)};
    out.append(k, 4);
    const qsizetype start = out.size();
    out += payload;
    for (qsizetype i = 0; i < payload.size(); ++i)
        out[start + i] = char(out[start + i] ^ k[i % 4]);
    return out;
}

bool FrameDecoder::fail(int code, const QString &why) {
    m_closeCode = code;
    m_error = why;
    return false;
}

// True also when a frame is still incomplete: its bytes stay in m_buffer and its header is read
// again on the next call.
bool FrameDecoder::feed(const QByteArray &data, QList<Event> &out) {
    m_buffer += data;
    for (;;) {
        if (m_buffer.size() < 2)
            return true;
        const auto b0 = quint8(m_buffer[0]);
        const auto b1 = quint8(m_buffer[1]);
        const bool fin = b0 & 0x80;
        const quint8 opcode = b0 & 0x0f;
        // These bits belong to extensions, and the client's handshake asks for none.
        if (b0 & 0x70)
            return fail(1002, QStringLiteral("reserved bits set"));
        if (b1 & 0x80)
            return fail(1002, QStringLiteral("masked frame from the server"));
        quint64 len = b1 & 0x7f;
        int header = 2;
        if (len == 126) {
            if (m_buffer.size() < 4)
                return true;
            len = (quint64(quint8(m_buffer[2])) << 8) | quint8(m_buffer[3]);
            header = 4;
        } else if (len == 127) {
            if (m_buffer.size() < 10)
                return true;
            len = 0;
            for (int i = 0; i < 8; ++i)
                len = (len << 8) | quint8(m_buffer[2 + i]);
            header = 10;
            // The top bit of a 64-bit length must be zero; this also keeps the later conversion to
            // a signed size in range.
            if (len >> 63)
                return fail(1002, QStringLiteral("bad frame length"));
        }
        const bool control = opcode & 0x8;
        // Control frames may not be fragmented, which lets them sit between the fragments of a
        // message without touching m_inMessage.
        if (control && (len > 125 || !fin))
            return fail(1002, QStringLiteral("bad control frame"));
        // Judged from the header alone, so an oversized frame is refused before its payload is
        // buffered.
        if (len > quint64(m_maxFrame))
            return fail(1009, QStringLiteral("frame too large"));
        if (quint64(m_buffer.size() - header) < len)
            return true;
        const QByteArray payload = m_buffer.mid(header, qsizetype(len));
        m_buffer.remove(0, header + qsizetype(len));
        switch (opcode) {
        case Ping:
            out.append({Event::Ping, payload});
            break;
        case Pong:
            out.append({Event::Pong, payload});
            break;
        case Close: {
            // A close payload is empty or starts with a two-byte code, so a single byte is
            // invalid.
            if (payload.size() == 1)
                return fail(1002, QStringLiteral("bad close frame"));
            Event e{Event::Close, {}};
            if (payload.size() >= 2) {
                e.closeCode = (quint8(payload[0]) << 8) | quint8(payload[1]);
                e.payload = payload.mid(2);
            }
            out.append(e);
            // Nothing after a Close frame is decoded in this call.
            return true;
        }
        case Text:
        case Binary:
            if (m_inMessage)
                return fail(1002, QStringLiteral("new message inside a fragmented one"));
            m_inMessage = true;
            m_messageText = opcode == Text;
            m_message.clear();
            // The first frame of a message is stored by the same code as its continuations.
            [[fallthrough]];
        case Continuation:
            if (!m_inMessage)
                return fail(1002, QStringLiteral("continuation without a message"));
            // Limits the sum of the fragments: with a limit of 1048576, two of 600000 bytes each
            // pass the frame check but fail here on the second.
            if (m_message.size() + qint64(payload.size()) > m_maxMessage)
                return fail(1009, QStringLiteral("message too large"));
            m_message += payload;
            if (fin) {
                if (m_messageText) {
                    // Checked on the whole message, because a character may be split between two
                    // fragments.
                    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                    (void)QString(decoder(m_message));
                    if (decoder.hasError())
                        return fail(1007, QStringLiteral("text message is not UTF-8"));
                }
                out.append({Event::Message, m_message, m_messageText});
                m_message.clear();
                m_inMessage = false;
            }
            break;
        default:
            return fail(1002, QStringLiteral("unknown opcode"));
        }
    }
}

} // namespace marvik::sip::ws
