#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace marvik::sandbox {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One scripted answer. The status line and headers are written exactly as given, so tests can
// send malformed or unusual replies (no Content-Type, a wrong Content-Length, a cut body).
struct Reply {
    enum class Delivery {
        Normal,     // status line, headers and the whole body
        NoAnswer,   // read the request and never answer; the connection stays open
        CutMidBody, // headers announcing the whole body, part of it, then the connection drops
        Hangup,     // read the request, then close the connection without a word
    };

    int status = 200;
    QByteArray reason; // empty: the standard reason phrase of the status
    QByteArray contentType = "application/json; charset=utf-8"; // empty: no Content-Type header
    HeaderList headers;                                         // added after the standard ones
    QByteArray body;
    std::chrono::milliseconds delay{0}; // wait before the status line
    Delivery delivery = Delivery::Normal;
    qsizetype cutAfter = -1;                    // CutMidBody: body bytes sent before the cut (-1: half)
    std::optional<qint64> contentLength;        // announced length; default: the body's size
    bool sendContentLength = true;              // false: no header, the body ends when the connection closes
    int pieces = 1;                             // the body is written in this many parts...
    std::chrono::milliseconds pieceInterval{0}; // ...this far apart
    bool closeAfter = false;                    // "Connection: close" and close after the body
    // Bytes of filler written after the body as the socket drains (part of the announced length),
    // so a test can serve hundreds of megabytes without holding them.
    qint64 fillerBytes = 0;

    static Reply json(const QByteArray &body, int status = 200);
    // {"resultCode": code, "resultMessage": message, "resultData": <resultDataJson>}
    static Reply envelope(const QString &code, const QString &message,
                          const QByteArray &resultDataJson = "null", int status = 200);
    static Reply text(const QByteArray &body, const QByteArray &contentType = "text/plain; charset=utf-8",
                      int status = 200);
    static Reply noAnswer();
    static Reply hangup();
    static Reply cutMidBody(const QByteArray &body, qsizetype sentBytes = -1);
    static Reply redirect(const QUrl &location, int status = 302);
};

} // namespace marvik::sandbox

Q_DECLARE_METATYPE(marvik::sandbox::Reply)
