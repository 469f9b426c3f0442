#include "sip/transport/websocket_frame.h"

#include <cstdint>
#include <cstdlib>

using namespace marvik::sip;

// Whatever the bytes and however they are split, the decoder yields events within its caps or
// stops with a reason; bytes fed at once and in pieces decode alike up to a close, after which
// the connection reads nothing more.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte chooses the piece size, the rest is the stream.
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    constexpr qint64 maxFrame = 4096;
    constexpr qint64 maxMessage = 8192;

    ws::FrameDecoder whole(maxFrame, maxMessage);
    QList<ws::Event> wholeEvents;
    const bool wholeOk = whole.feed(input, wholeEvents);
    if (!wholeOk && whole.error().isEmpty())
        std::abort();

    ws::FrameDecoder split(maxFrame, maxMessage);
    QList<ws::Event> splitEvents;
    bool splitOk = true;
    const auto closed = [&splitEvents] {
        return !splitEvents.isEmpty() && splitEvents.last().kind == ws::Event::Close;
    };
    for (qsizetype at = 0; at < input.size() && splitOk && !closed(); at += piece)
        splitOk = split.feed(input.mid(at, piece), splitEvents);
    if (splitOk != wholeOk || splitEvents.size() != wholeEvents.size())
        std::abort();
    for (qsizetype i = 0; i < wholeEvents.size(); ++i) {
        const ws::Event &a = wholeEvents.at(i);
        const ws::Event &b = splitEvents.at(i);
        if (a.kind != b.kind || a.payload != b.payload || a.text != b.text || a.closeCode != b.closeCode)
            std::abort();
        if (a.kind == ws::Event::Message && a.payload.size() > maxMessage)
            std::abort();
    }
    return 0;
}
