// Parses the same SIP messages with our parser and with libosip2 and prints the
// wall-time ratio. bench_sip_parse_callgrind.sh (next to the binary) gives the
// instruction-count ratio with callgrind.
//   bench_sip_parse [--only ours|osip|none] [--iterations N]
#include "sip/message/sip_message.h"
#include "test_paths.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <osipparser2/osip_parser.h>

using marvik::sip::SipMessage;

namespace {

// Turns each bare newline of the literals below into CRLF, the line ending SIP asks for, in bodies
// as well as in headers. The text must not hold CRLF already: its "\r\n" would become "\r\r\n".
QByteArray crlf(const char *text) {
    return QByteArray(text).replace("\n", "\r\n");
}

// Builds the set that both parsers work through: the literals, then the fixture files, then a
// filter that keeps what both accept. The filter calls libosip2, so parser_init() has to run
// before this.
QList<QByteArray> messages() {
    QList<QByteArray> out = {
        crlf("REGISTER sip:sip.example.com SIP/2.0\n"
             "Via: SIP/2.0/WSS 8d2k1m9x.invalid;branch=z9hG4bKnashds7\n"
             "Max-Forwards: 69\nTo: \"0212345678!0212345678\" <sip:1001@sip.example.com>\n"
             "From: \"0212345678!0212345678\" <sip:1001@sip.example.com>;tag=456248\n"
             "Call-ID: 843817637684230@998sdasdh09\nCSeq: 1826 REGISTER\n"
             "Contact: <sip:1001@8d2k1m9x.invalid;transport=ws>;expires=600\nExpires: 600\n"
             "User-Agent: marvik SIP Client v1.0.1\nContent-Length: 0\n\n"),
        crlf(
            "SIP/2.0 401 Unauthorized\n"
            "Via: SIP/2.0/WSS 8d2k1m9x.invalid;branch=z9hG4bKnashds7;rport=50012;received=192.0.2.4\n"
            "To: <sip:1001@sip.example.com>;tag=cdf4cf6c67abb14988b347fdf1f01f6c.5c74\n"
            "From: <sip:1001@sip.example.com>;tag=456248\nCall-ID: 843817637684230@998sdasdh09\n"
            "CSeq: 1826 REGISTER\n"
            "WWW-Authenticate: Digest realm=\"sip.example.com\", nonce=\"ayHRsmsh0IbEYnra4VBo1SsGTC77lSLN\", "
            "qop=\"auth\"\nServer: kamailio\nContent-Length: 0\n\n"),
        crlf("INVITE sip:1002@sip.example.com SIP/2.0\n"
             "Record-Route: <sip:192.0.2.1:443;transport=ws;r2=on;lr>\n"
             "Record-Route: <sip:192.0.2.1;transport=tls;r2=on;lr>\n"
             "Via: SIP/2.0/WSS 192.0.2.1:443;branch=z9hG4bKa1b2.0\n"
             "Via: SIP/2.0/WSS 7hd8.invalid;rport=50013;received=192.0.2.4;branch=z9hG4bK1749837\n"
             "Max-Forwards: 68\nTo: <sip:1002@sip.example.com>\n"
             "From: \"0212345678\" <sip:1001@sip.example.com>;tag=3o4iu8d\n"
             "Call-ID: 9kjsd8723kjhdf\nCSeq: 2 INVITE\n"
             "Contact: <sip:1001@7hd8.invalid;transport=ws;alias=192.0.2.4~50013~6>\n"
             "Allow: INVITE,ACK,CANCEL,BYE,UPDATE,MESSAGE,OPTIONS,INFO,NOTIFY\nSupported: timer\n"
             "Session-Expires: 120\nX-RuzovErov: SoftphoneNoRing\nContent-Type: application/sdp\n"
             "Content-Length: 160\n\n"
             "v=0\no=- 4858 2 IN IP4 127.0.0.1\ns=-\nt=0 0\nm=audio 9 UDP/TLS/RTP/SAVPF 111 0\n"
             "c=IN IP4 0.0.0.0\na=rtpmap:111 opus/48000/2\na=rtpmap:0 PCMU/8000\na=sendrecv\n"),
        crlf(
            "SIP/2.0 200 OK\n"
            "Via: SIP/2.0/WSS 8d2k1m9x.invalid;branch=z9hG4bKnashds8;rport=50012;received=192.0.2.4\n"
            "To: <sip:1001@sip.example.com>;tag=cdf4cf6c67abb14988b347fdf1f01f6c.a1b2\n"
            "From: <sip:1001@sip.example.com>;tag=456249\nCall-ID: 843817637684230@998sdasdh09\n"
            "CSeq: 1827 REGISTER\n"
            "Contact: <sip:1001@8d2k1m9x.invalid;transport=ws>;expires=600;received=\"sip:192.0.2.4:50012\"\n"
            "Contact: <sip:1001@k3j4h5g6.invalid;transport=ws>;expires=412, "
            "<sip:1001@192.0.2.77:5060;transport=tls>;expires=3120;q=0.5\n"
            "Contact: \"desk phone\" <sip:1001@192.0.2.78:5061;transport=tls;ob>;expires=90;+sip.instance="
            "\"<urn:uuid:00000000-0000-1000-8000-000a95a0e128>\"\n"
            "Server: kamailio\nContent-Length: 0\n\n"),
        crlf("MESSAGE sip:1001@sip.example.com SIP/2.0\n"
             "Via: SIP/2.0/WSS 192.0.2.1:443;branch=z9hG4bKmsg1\nMax-Forwards: 69\n"
             "To: <sip:1001@sip.example.com>\nFrom: <sip:server@sip.example.com>;tag=77\n"
             "Call-ID: msg-1@192.0.2.1\nCSeq: 1 MESSAGE\nContent-Type: text/plain\nContent-Length: "
             "5\n\nhello"),
    };
    // The RFC 4475 messages both parsers accept: what is rejected early costs little and says
    // nothing about parsing.
    const QDir dir(marvik::test::sharedFixtures() + QStringLiteral("/sip-torture"));
    // Sorting by name keeps the order of the set the same from run to run. A missing directory
    // gives an empty list and a file that does not open is passed over, so the message count that
    // main prints shows how many really took part.
    for (const QString &name : dir.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out << f.readAll();
    }
    // The filter covers the literals too. With the set cut down to what both parsers accept, the
    // two timed loops do the same successful work, and their ratio is not bent by one parser
    // giving up early.
    out.removeIf([](const QByteArray &m) {
        QString error;
        osip_message_t *sip = nullptr;
        // osip_message_init allocates the message, so it is freed whether or not the parse
        // succeeded.
        osip_message_init(&sip);
        const bool osipOk = osip_message_parse(sip, m.constData(), size_t(m.size())) == 0;
        osip_message_free(sip);
        return !osipOk || !SipMessage::parse(m, &error);
    });
    return out;
}

// Returns the successes summed over all rounds: 20000 iterations over 10 messages give 200000 when
// each one parses. The sum is an int, so iterations times the size of the set has to stay below
// 2147483648.
int parseOurs(const QList<QByteArray> &set, int iterations) {
    int ok = 0;
    for (int i = 0; i < iterations; ++i)
        for (const QByteArray &m : set) {
            // A fresh error string per message makes its construction and destruction part of the
            // measured cost, as for a caller that parses one message.
            QString error;
            ok += SipMessage::parse(m, &error).has_value();
        }
    return ok;
}

// The counterpart of parseOurs, with the same loop and the same kind of sum. Allocating and
// freeing the osip message belongs inside the loop, because the result of our parser is built and
// destroyed inside its loop as well.
int parseOsip(const QList<QByteArray> &set, int iterations) {
    int ok = 0;
    for (int i = 0; i < iterations; ++i)
        for (const QByteArray &m : set) {
            osip_message_t *sip = nullptr;
            osip_message_init(&sip);
            ok += osip_message_parse(sip, m.constData(), size_t(m.size())) == 0;
            osip_message_free(sip);
        }
    return ok;
}

} // namespace

// Runs in one of two ways. With --only it works through one parser without a clock, for counting
// instructions from outside; a name other than ours or osip parses nothing, which leaves the cost
// of start-up and of messages() alone. Without it, both parsers are timed one after the other over
// the same set.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QString only;
    int iterations = 20000;
    // Index 0 is the program's own name, hence i > 0. An option given last, with no value after
    // it, is ignored and the default stays.
    if (const auto i = args.indexOf(QStringLiteral("--only")); i > 0 && i + 1 < args.size())
        only = args[i + 1];
    if (const auto i = args.indexOf(QStringLiteral("--iterations")); i > 0 && i + 1 < args.size())
        iterations = args[i + 1].toInt();
    // Must come before messages(), whose filter already parses with libosip2.
    parser_init();
    const QList<QByteArray> set = messages();
    QTextStream out(stdout);
    if (!only.isEmpty()) {
        const int ok = only == u"ours"   ? parseOurs(set, iterations)
                       : only == u"osip" ? parseOsip(set, iterations)
                                         : 0;
        out << only << " parsed " << ok << " messages\n";
        return 0;
    }
    parseOurs(set, 100); // warm up both
    parseOsip(set, 100);
    QElapsedTimer t;
    t.start();
    const int oursOk = parseOurs(set, iterations);
    const qint64 oursNs = t.nsecsElapsed();
    t.restart();
    const int osipOk = parseOsip(set, iterations);
    const qint64 osipNs = t.nsecsElapsed();
    // The number of parses in each timed loop: 20000 iterations over 10 messages make 200000, so
    // 400 ms of wall time comes out as 2000 ns per message.
    const double n = double(iterations) * double(set.size());
    out << set.size() << " messages x " << iterations << " iterations\n";
    // Dividing the sum by the iterations gives the messages parsed per round, for example 200000 /
    // 20000 = 10 of 10. The filter in messages() leads one to expect the full set here.
    out << "ours:     " << oursNs / n << " ns/message (" << oursOk / iterations << " of " << set.size()
        << " parsed)\n";
    out << "libosip2: " << osipNs / n << " ns/message (" << osipOk / iterations << " of " << set.size()
        << " parsed)\n";
    // Below 1 our parser took less time, above 1 libosip2 did.
    out << "wall-time ratio ours/libosip2: " << double(oursNs) / double(osipNs) << "\n";
    return 0;
}
