#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace marvik::sip {

// RFC 6455 framing as a client sees it: frames we send are masked, frames we
// receive must not be.
namespace ws {

enum Opcode : quint8 { Continuation = 0x0, Text = 0x1, Binary = 0x2, Close = 0x8, Ping = 0x9, Pong = 0xA };

QByteArray encodeFrame(Opcode opcode, const QByteArray &payload, bool fin = true, bool mask = true);

struct Event {
    enum Kind { Message, Ping, Pong, Close } kind;
    QByteArray payload;   // message data, ping/pong data, or close reason
    bool text = false;    // for Message
    int closeCode = 1005; // for Close: 1005 when the frame carried no code
};

// Incremental reader: feed bytes as they arrive, take complete events.
class FrameDecoder {
public:
    FrameDecoder(qint64 maxFrameBytes, qint64 maxMessageBytes)
        : m_maxFrame(maxFrameBytes), m_maxMessage(maxMessageBytes) {}

    // Appends data and decodes what is complete. False on a protocol violation;
    // error() then says why and closeCode() what to close with.
    bool feed(const QByteArray &data, QList<Event> &out);
    QString error() const { return m_error; }
    int closeCode() const { return m_closeCode; }

private:
    bool fail(int code, const QString &why);

    qint64 m_maxFrame;
    qint64 m_maxMessage;
    QByteArray m_buffer;
    QByteArray m_message;
    bool m_inMessage = false;
    bool m_messageText = false;
    QString m_error;
    int m_closeCode = 1002;
};

} // namespace ws
} // namespace marvik::sip
