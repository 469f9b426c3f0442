// A stand-in service in a process of its own, so that what a suite measures of its own memory is
// the client's alone: every request gets one reply of the kind named, built here.
//   bounds_reply_server CERT KEY gzip   a 9 KB gzip body of 3,000,000 empty records
//   bounds_reply_server CERT KEY plain  a plain body of tiny records just under 32 MiB
// Prints the base address on its first line and serves until it is ended.

#include "sandbox_server.h"

#include <QCoreApplication>

#include <cstdio>
#include <zlib.h>

using marvik::sandbox::Reply;

namespace {

// records empty records (-1: as many as fit), the body at most maxBytes long (-1: no cap).
QByteArray listOf(qsizetype records, qsizetype maxBytes = -1) {
    const QByteArray head =
        R"({"resultCode":"000","resultMessage":"","resultData":{"totalPages":1,"content":[{})";
    const QByteArray tail = "]}}";
    QByteArray body;
    body.reserve(maxBytes > 0 ? maxBytes : head.size() + 3 * records + tail.size());
    body += head;
    for (qsizetype i = 1;
         (records < 0 || i < records) && (maxBytes < 0 || body.size() + 3 + tail.size() <= maxBytes); ++i)
        body += ",{}";
    body += tail;
    return body;
}

QByteArray gzip(const QByteArray &data) {
    z_stream z{};
    // 16 + 15 window bits: the gzip wrapper, not zlib's.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return done ? out : QByteArray();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    Reply reply;
    if (args[3] == QLatin1String("gzip")) {
        reply = Reply::json(gzip(listOf(3000000)));
        reply.headers.append({QByteArray("Content-Encoding"), QByteArray("gzip")});
    } else {
        reply = Reply::json(listOf(-1, 32 * 1024 * 1024 - 1024));
    }
    marvik::sandbox::SandboxServer server;
    server.setFallback(reply);
    if (reply.body.isEmpty() || !server.start(args[1], args[2]))
        return 1;
    std::printf("%s\n", qPrintable(server.baseUrl().toString()));
    std::fflush(stdout);
    return app.exec();
}
