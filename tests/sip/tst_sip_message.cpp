/*
 * Checks the SIP text layer without a network: parsing, serialising, URI building, header quoting
 * and digest calculation. Most messages are literals with plain line feeds that crlf() turns into
 * wire form; SipMessage::parse() then gives either a message or an error text. Table-driven tests
 * take their rows from the matching _data function. Parsing and completeness are separate steps: a
 * message can parse and still have missingHeader() report a required header, so code that handles
 * a message has to ask for both.
 */
#include "sip/message/digest.h"
#include "sip/message/name_addr.h"
#include "sip/message/sip_message.h"
#include "sip/message/sip_uri.h"
#include "sip/message/via.h"
#include "test_paths.h"

#include "test_paths.h"
#include <QDir>
#include <QFile>
#include <QTest>

using namespace marvik::sip;

namespace {

// Expects bare line feeds, since a text that already had CRLF would come out with a doubled CR. As
// with any C string, the text ends at its first zero byte.
QByteArray crlf(const char *text) {
    return QByteArray(text).replace("\n", "\r\n");
}

// Packs many forms into one message: two Via values on one line, the compact names i, m, c and l,
// escaped quotes in a display name, and lists in Contact and Record-Route. After crlf() the body
// is 5 bytes, v=0 with CR and LF, while l announces 4. The parsed body must therefore be v=0 and
// the CR alone.
const char *kInvite =
    "INVITE sip:bob@biloxi.com SIP/2.0\n"
    "Via: SIP/2.0/WSS pc33.atlanta.com;branch=z9hG4bK776asdhds, SIP/2.0/WSS p.example;branch=z9hG4bKx\n"
    "Max-Forwards: 70\n"
    "To: Bob <sip:bob@biloxi.com>\n"
    "From: \"Alice \\\"A\\\"\" <sip:alice@atlanta.com>;tag=1928301774\n"
    "i: a84b4c76e66710@pc33.atlanta.com\n"
    "CSeq: 314159 INVITE\n"
    "m: <sip:alice@pc33.atlanta.com;transport=ws>;expires=60, sip:alt@host.example\n"
    "Record-Route: <sip:p1.example.com;lr>, <sip:p2.example.com;lr>\n"
    "X-RuzovErov: Logout\n"
    "c: application/sdp\n"
    "l: 4\n"
    "\n"
    "v=0\n";

} // namespace

// The tests keep no state in the class, so each can be run alone or in any order.
class TestSipMessage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesRequestWithListsAndCompactNames() {
        QString error;
        const auto m = SipMessage::parse(crlf(kInvite), &error);
        QVERIFY2(m, qPrintable(error));
        QVERIFY(m->isRequest());
        QCOMPARE(m->method(), QStringLiteral("INVITE"));
        QCOMPARE(m->requestUri(), QStringLiteral("sip:bob@biloxi.com"));
        // The message carries this header as i, and the accessor still finds it.
        QCOMPARE(m->callId(), QStringLiteral("a84b4c76e66710@pc33.atlanta.com"));
        QCOMPARE(m->cseq()->number, 314159u);
        // The outer quotes are removed and each escaped quote becomes a plain one.
        QCOMPARE(m->from()->displayName(), QStringLiteral("Alice \"A\""));
        QCOMPARE(m->from()->tag(), QStringLiteral("1928301774"));
        QCOMPARE(m->to()->uri().user(), QStringLiteral("bob"));
        const QList<Via> vias = m->vias();
        // One header line with a comma gives two entries, in the order in which they were written.
        QCOMPARE(vias.size(), 2);
        QCOMPARE(vias[0].transport, QStringLiteral("WSS"));
        QCOMPARE(vias[0].branch(), QStringLiteral("z9hG4bK776asdhds"));
        const QList<NameAddr> contacts = m->nameAddrs(QStringLiteral("Contact"));
        QCOMPARE(contacts.size(), 2);
        // transport stands inside the angle brackets and belongs to the URI. expires stands after
        // them and belongs to the contact, so the two are read from different parameter lists.
        QCOMPARE(contacts[0].uri().params().value(QStringLiteral("transport")), QStringLiteral("ws"));
        QCOMPARE(contacts[0].params().value(QStringLiteral("expires")), QStringLiteral("60"));
        QCOMPARE(contacts[1].uri().host(), QStringLiteral("host.example"));
        QCOMPARE(m->nameAddrs(QStringLiteral("Record-Route")).size(), 2);
        QCOMPARE(m->header(QStringLiteral("Content-Type")), QStringLiteral("application/sdp"));
        // Bytes beyond the announced length are cut off and are no error. The opposite case, a
        // body that is too short, is refused in rejectsMalformed.
        QCOMPARE(m->body(), QByteArray("v=0\r"));
        // An empty result means that no required header is missing or wrongly repeated.
        QVERIFY(m->missingHeader().isEmpty());
    }

    void parsesResponse() {
        QString error;
        const auto m = SipMessage::parse(crlf("SIP/2.0 180 Ringing\n"
                                              "Via: SIP/2.0/WSS x.invalid;branch=z9hG4bK1\n"
                                              "To: <sip:bob@b.example>;tag=a6c85cf\n"
                                              "From: <sip:alice@a.example>;tag=1928301774\n"
                                              "Call-ID: c1\nCSeq: 1 INVITE\nContent-Length: 0\n\n"),
                                         &error);
        QVERIFY2(m, qPrintable(error));
        QCOMPARE(m->statusCode(), 180);
        // The phrase is whatever follows the code. It may be empty, as the noreason case in
        // tortureDetails shows.
        QCOMPARE(m->reasonPhrase(), QStringLiteral("Ringing"));
        QCOMPARE(m->to()->tag(), QStringLiteral("a6c85cf"));
    }

    // A parsed message points into its own copy of the text: copies outlive the bytes and the
    // original, and edits of one copy leave the other as it was.
    void copiesOutliveTheReceivedBytes() {
        // Declared outside the block, so it is read after both the received bytes and the first
        // message are gone.
        std::optional<SipMessage> copy;
        {
            QString error;
            auto bytes = std::make_unique<QByteArray>(crlf(kInvite));
            auto m = std::make_unique<std::optional<SipMessage>>(SipMessage::parse(*bytes, &error));
            QVERIFY2(*m, qPrintable(error));
            // m points to an optional, hence the two dereferences. The copy is made before the
            // Call-ID of the original is changed, so the new value showing up in the copy would
            // mean that the two share storage.
            copy = **m;
            (*m)->setHeader(QStringLiteral("Call-ID"), QStringLiteral("changed"));
            // Freed memory may still hold the old text and hide a stray reference. Filling it with
            // x first makes such a read fail the comparisons below.
            bytes->fill('x');
            bytes.reset();
            m.reset();
        }
        QCOMPARE(copy->callId(), QStringLiteral("a84b4c76e66710@pc33.atlanta.com"));
        // Header lookup ignores case, also for names outside the standard set.
        QCOMPARE(copy->header(QStringLiteral("x-ruzoverov")), QStringLiteral("Logout"));
        QCOMPARE(copy->body(), QByteArray("v=0\r"));
        QCOMPARE(copy->vias().size(), 2);
        // v is the compact form of Via. Both values sit on that one line and go together.
        copy->removeHeader(QStringLiteral("v"));
        // Added under its compact name, but serialize() must write the long one, as checked below.
        copy->addHeader(QStringLiteral("a"), QStringLiteral("*;audio"));
        QVERIFY(!copy->hasHeader(QStringLiteral("Via")));
        // Compact forms and long forms in any case name the same header.
        QCOMPARE(copy->headers(QStringLiteral("ACCEPT-CONTACT")), QStringList{QStringLiteral("*;audio")});
        const QByteArray out = copy->serialize();
        QVERIFY(out.contains("\r\nCall-ID: a84b4c76e66710@pc33.atlanta.com\r\n"));
        QVERIFY(out.contains("\r\nAccept-Contact: *;audio\r\n"));
        QVERIFY(!out.contains("Via:"));
    }

    void roundTrip() {
        QString error;
        const auto m = SipMessage::parse(crlf(kInvite), &error);
        QVERIFY(m);
        const QByteArray out = m->serialize();
        const auto again = SipMessage::parse(out, &error);
        QVERIFY2(again, qPrintable(error));
        // The second output is compared with the first and not with kInvite, because serialising
        // replaces compact names with long ones and so changes the text once. After that it has to
        // stay the same.
        QCOMPARE(again->serialize(), out);
        QCOMPARE(again->body(), m->body());
        // A header that was lost, split or doubled on the way would change this count.
        QCOMPARE(again->allHeaders().size(), m->allHeaders().size());
        QVERIFY(out.contains("Content-Length: 4\r\n\r\nv=0\r"));
    }

    void rejectsMalformed_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("reason");
        // A full set of headers for an OPTIONS request, so a row that uses it fails for its own
        // defect and not for a missing header. The INVITE row reuses it to get a CSeq that names a
        // different method.
        const QByteArray tail = "Via: SIP/2.0/WSS h;branch=z9hG4bK1\nTo: <sip:b@h>\nFrom: <sip:a@h>;tag=1\n"
                                "Call-ID: x\nCSeq: 1 OPTIONS\n";
        QTest::newRow("no blank line") << crlf("OPTIONS sip:b@h SIP/2.0\nCall-ID: x\n") << "empty line";
        QTest::newRow("version") << crlf("OPTIONS sip:b@h SIP/3.0\n" + tail + "\n") << "version";
        QTest::newRow("two-digit code") << crlf("SIP/2.0 20 OK\n" + tail + "\n") << "status";
        // Announces 10 bytes while 3 are there.
        QTest::newRow("content-length beyond body")
            << crlf("OPTIONS sip:b@h SIP/2.0\n" + tail + "Content-Length: 10\n\nabc") << "exceeds";
        QTest::newRow("negative content-length")
            << crlf("OPTIONS sip:b@h SIP/2.0\n" + tail + "Content-Length: -1\n\n") << "Content-Length";
        QTest::newRow("cseq method") << crlf("INVITE sip:b@h SIP/2.0\n" + tail + "\n") << "CSeq";
        QTest::newRow("header without colon")
            << crlf("OPTIONS sip:b@h SIP/2.0\n" + tail + "Broken\n\n") << "header";
        QTest::newRow("unclosed angle")
            << crlf("OPTIONS sip:b@h SIP/2.0\n" + tail + "Contact: <sip:a@h\n\n") << "Contact";
        // Written without crlf(), which would turn the lone LF into a proper line end and so
        // remove the defect.
        QTest::newRow("bare LF in a header")
            << QByteArray("OPTIONS sip:b@h SIP/2.0\r\nX: a\nb\r\n\r\n") << "line break";
        QTest::newRow("empty") << QByteArray() << "empty line";
    }

    void rejectsMalformed() {
        QFETCH(QByteArray, message);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!SipMessage::parse(message, &error));
        // Looks for a key word of the error in any case, so the wording may change as long as the
        // cause is still named.
        QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
    }

    // RFC 4475: each message parses or is rejected with a reason, as its section says.
    void torture_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("valid");
        const QString dir = marvik::test::sharedFixtures() + QStringLiteral("/sip-torture");
        // Without the directory no rows are added. Qt Test then calls torture() once without data,
        // and that call skips.
        if (!QDir(dir).exists())
            return;
        // Valid means here that the text can be parsed. insuf and multi01 are in this list
        // although tortureDetails expects missingHeader() to object to both.
        const char *const valid[] = {"wsinv",    "intmeth",   "esc01",    "escnull",    "esc02",   "lwsdisp",
                                     "longreq",  "dblreq",    "semiuri",  "transports", "mpart01", "unreason",
                                     "noreason", "badbranch", "insuf",    "unkscm",     "novelsc", "unksm2",
                                     "bext01",   "invut",     "regaut01", "multi01",    "bcast",   "zeromf",
                                     "cparam01", "cparam02",  "regescrt", "sdp01",      "inv2543"};
        const char *const invalid[] = {"badinv01", "clerr",      "ncl",        "scalar02", "scalarlg",
                                       "quotbal",  "ltgtruri",   "lwsruri",    "lwsstart", "trws",
                                       "escruri",  "baddate",    "regbadct",   "badaspec", "baddn",
                                       "badvers",  "mismatch01", "mismatch02", "bigcode",  "mcl01"};
        for (const char *f : valid)
            QTest::newRow(f) << dir + u'/' + QLatin1String(f) + QStringLiteral(".dat") << true;
        for (const char *f : invalid)
            QTest::newRow(f) << dir + u'/' + QLatin1String(f) + QStringLiteral(".dat") << false;
    }

    void torture() {
        // Has to come before QFETCH, which needs a data row and has none when the directory is
        // absent.
        if (!QDir(marvik::test::sharedFixtures() + QStringLiteral("/sip-torture")).exists())
            QSKIP("RFC 4475 torture messages not found under the shared fixtures");
        QFETCH(QString, file);
        QFETCH(bool, valid);
        QFile f(file);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
        QString error;
        const auto m = SipMessage::parse(f.readAll(), &error);
        if (valid) {
            QVERIFY2(m, qPrintable(error));
        } else {
            QVERIFY2(!m, "accepted a message that must be rejected");
            QVERIFY(!error.isEmpty());
        }
    }

    void tortureDetails() {
        const QString dir = marvik::test::sharedFixtures() + QStringLiteral("/sip-torture/");
        if (!QDir(dir).exists())
            QSKIP("RFC 4475 torture messages not found under the shared fixtures");
        auto load = [&](const char *name) {
            QFile f(dir + QString::fromLatin1(name) + QStringLiteral(".dat"));
            f.open(QIODevice::ReadOnly);
            QString e;
            return SipMessage::parse(f.readAll(), &e);
        };
        const auto wsinv = load("wsinv");
        // The expected name ends in one backslash and one quote, so the escapes in the file have
        // been resolved.
        QCOMPARE(wsinv->from()->displayName(), QStringLiteral("J Rosenberg \\\""));
        QCOMPARE(wsinv->to()->tag(), QStringLiteral("1918181833n"));
        QCOMPARE(wsinv->vias().size(), 3);
        QCOMPARE(wsinv->vias()[2].branch(), QStringLiteral("z9hG4bK30239"));
        // A value folded over several lines comes back as one line, with a single blank where it
        // was folded.
        QCOMPARE(wsinv->header(QStringLiteral("NewFangledHeader")),
                 QStringLiteral("newfangled value continued newfangled value"));
        // user() returns the name with percent escapes decoded, unlike requestUri() further down.
        QCOMPARE(load("esc01")->to()->uri().user(), QStringLiteral("user"));
        QCOMPARE(load("dblreq")->body(), QByteArray()); // the second request is not this message
        QCOMPARE(load("insuf")->missingHeader(), QStringLiteral("From"));
        QVERIFY(!load("multi01")->missingHeader().isEmpty()); // repeated CSeq/Call-ID/From/To
        QCOMPARE(load("noreason")->reasonPhrase(), QString());
        // The request URI is kept as it was sent. %40 stays escaped, so the one plain @ is the one
        // that separates user and host.
        QCOMPARE(load("semiuri")->requestUri(), QStringLiteral("sip:user;par=u%40example.net@example.com"));
    }

    void uriBuilderEscapesOrRefuses_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("uri"); // empty: refused
        QTest::newRow("digits") << "01012345678"
                                << "sip:01012345678@d.example";
        // Plus and star may stand in the user part as they are, while the hash sign becomes %23.
        QTest::newRow("star hash plus") << "+82*12#"
                                        << "sip:+82*12%23@d.example";
        // An open semicolon would start a parameter. As %3B it leaves tag=x inside the user part,
        // where the equals sign needs no escape.
        QTest::newRow("semicolon") << "123;tag=x"
                                   << "sip:123%3Btag=x@d.example";
        // An open @ would end the user part early and change what is read as the host.
        QTest::newRow("at") << "123@evil"
                            << "sip:123%40evil@d.example";
        QTest::newRow("angle") << "123>x"
                               << "sip:123%3Ex@d.example";
        QTest::newRow("blank") << "12 3"
                               << "sip:12%203@d.example";
        // Line breaks are refused and not escaped, unlike the blank above, which becomes %20.
        QTest::newRow("cr") << "123\rVia: x"
                            << "";
        QTest::newRow("lf") << "123\nVia: x"
                            << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void uriBuilderEscapesOrRefuses() {
        QFETCH(QString, number);
        QFETCH(QString, uri);
        QString error;
        // Port 0 leaves the port out of the text, so the expected strings end with the host.
        const auto made = SipUri::make(number, QStringLiteral("d.example"), 0, &error);
        if (uri.isEmpty()) {
            QVERIFY(!made);
            QVERIFY(!error.isEmpty());
            return;
        }
        QVERIFY2(made, qPrintable(error));
        QCOMPARE(made->toString(), uri);
        // The accessor gives back the number as it was typed: 123@evil is written as 123%40evil
        // and read as 123@evil again.
        QCOMPARE(made->user(), number);
        QVERIFY(SipUri::parse(made->toString(), &error));
    }

    void headerValuesCannotBreakLines() {
        // The display name holds three troublesome things: a quote, a line break followed by a
        // false Via header, and a backslash at the very end.
        NameAddr na(*SipUri::make(QStringLiteral("1001"), QStringLiteral("d.example"), 0, nullptr),
                    QStringLiteral("Evil\"\r\nVia: injected\\"));
        SipMessage m = SipMessage::request(QStringLiteral("OPTIONS"), QStringLiteral("sip:d.example"));
        m.addHeader(QStringLiteral("From"), na.toString());
        // This value goes through no quoting, so SipMessage itself has to remove the line break.
        m.addHeader(QStringLiteral("Subject"), QStringLiteral("a\r\nVia: b"));
        const QByteArray out = m.serialize();
        // A line break that survived in either value would raise the count above 5.
        QCOMPARE(out.count("\r\n"), 5); // start line, From, Subject, Content-Length, blank
        // The line break is dropped, and the quote and backslash each get a backslash in front.
        // Left alone, the last backslash would escape the closing quote, and the name would run on
        // into the URI.
        QVERIFY(out.contains("From: \"Evil\\\"Via: injected\\\\\" <sip:1001@d.example>"));
        QString error;
        const auto back = NameAddr::parse(na.toString(), &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->displayName(), QStringLiteral("Evil\"Via: injected\\"));
    }

    // Each row fixes the cnonce, which is normally random, so that the response can be compared
    // with a known value.
    void digestVectors_data() {
        QTest::addColumn<QString>("challenge");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("cnonce");
        QTest::addColumn<QByteArray>("response");
        // RFC 2617 §3.5
        QTest::newRow("rfc2617") << "Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", "
                                    "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
                                    "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\""
                                 << "Mufasa"
                                 << "Circle Of Life"
                                 << "GET"
                                 << "/dir/index.html"
                                 << "0a4f113b" << QByteArray("6629fae49393a05397450978507c4ef1");
        // RFC 2069 form, no qop
        QTest::newRow("no qop") << "Digest realm=\"sip.example.com\", nonce=\"abc123\", algorithm=MD5"
                                << "alice"
                                << "secret"
                                << "REGISTER"
                                << "sip:sip.example.com"
                                << "x" << QByteArray("6658ff255cae496732516470a4a20dc9");
    }

    void digestVectors() {
        QFETCH(QString, challenge);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, method);
        QFETCH(QString, uri);
        QFETCH(QString, cnonce);
        QFETCH(QByteArray, response);
        QString error;
        const auto c = DigestChallenge::parse(challenge, &error);
        QVERIFY2(c, qPrintable(error));
        // The last argument is the nonce count. The same inputs go to digestAuthorization() next,
        // whose header must contain this very response.
        QCOMPARE(digestResponse(*c, {user, password}, method, uri, cnonce, 1), response);
        const QString header = digestAuthorization(*c, {user, password}, method, uri, cnonce, 1);
        QVERIFY(header.contains(QStringLiteral("response=\"%1\"").arg(QString::fromLatin1(response))));
        // The count, written as eight hex digits, appears exactly when the server offered qop
        // auth: present in the first row, absent in the second.
        QCOMPARE(header.contains(QStringLiteral("nc=00000001")), c->offersQopAuth());
    }

    void digestChallengeErrors() {
        QString error;
        // The three refusals are a scheme other than Digest, a challenge without a nonce, and an
        // algorithm that is not supported.
        QVERIFY(!DigestChallenge::parse(QStringLiteral("Basic realm=\"x\""), &error));
        QVERIFY(!DigestChallenge::parse(QStringLiteral("Digest realm=\"x\""), &error));
        QVERIFY(!DigestChallenge::parse(
            QStringLiteral("Digest realm=\"x\", nonce=\"n\", algorithm=SHA-512-256"), &error));
        // TRUE in capitals must count as well, and the list has no blanks after its commas.
        const auto stale =
            DigestChallenge::parse(QStringLiteral("Digest realm=\"x\",nonce=\"n\",stale=TRUE"), &error);
        QVERIFY(stale && stale->stale);
    }
};

QTEST_GUILESS_MAIN(TestSipMessage)
#include "tst_sip_message.moc"
