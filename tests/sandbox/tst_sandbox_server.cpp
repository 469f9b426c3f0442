/*
 * Drives SandboxServer over real HTTPS: a test scripts replies by method and path, sends requests
 * through HttpsClient, then checks what the client received, what the server recorded, or both.
 * One TestCa lasts the whole run and supplies the server's certificate and key files as well as
 * the CA certificate the client is built with. Server and client are rebuilt around each test, so
 * scripts, queued replies and recorded requests do not carry over, and request counts start from
 * zero. Tests on timing first wait until the server has recorded the request, then look at the
 * reply.
 */
#include "https_client.h"
#include "sandbox_server.h"
#include "test_ca.h"

#include <QHttpMultiPart>
#include <QSignalSpy>
#include <QTest>

using namespace marvik::sandbox;
using namespace std::chrono_literals;

class TestSandboxServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void scriptedReplies_data();
    void scriptedReplies();
    void queueBeforeStandingReply();
    void handlerSeesTheRequest();
    void unscriptedPathIs404();
    void delayedReplyArrivesLater();
    void noAnswerEndsInClientTimeout();
    void shortBodyIsAnError_data();
    void shortBodyIsAnError();
    void clientGoneBeforeDelayedReply();
    void bodyWithoutLengthEndsAtClose();
    void bodyInPieces();
    void redirectToAnotherHost();
    void recordsDecodedQueryHeadersAndBody();
    void recordsMultipartParts();
    void untrustedClientIsRefused();

private:
    // Joins by plain string concatenation, so the argument has to start with a slash. The base URL
    // carries the running server's port, which makes this usable only once init() has started it.
    QUrl url(const QString &pathAndQuery) const {
        return QUrl(m_server->baseUrl().toString() + pathAndQuery);
    }

    // Declared first and therefore destroyed last: the server is started from the file paths it
    // hands out.
    std::unique_ptr<TestCa> m_ca;
    std::unique_ptr<SandboxServer> m_server;
    std::unique_ptr<HttpsClient> m_client;
};

void TestSandboxServer::initTestCase() {
    m_ca = TestCa::create();
    // A failure here keeps Qt Test from running the test functions, which is why init() can
    // dereference m_ca without a check.
    QVERIFY(m_ca);
}

void TestSandboxServer::init() {
    m_server = std::make_unique<SandboxServer>();
    QVERIFY2(m_server->start(m_ca->serverCertPath(), m_ca->serverKeyPath()),
             qPrintable(m_server->errorString()));
    QVERIFY(m_server->port() != 0);
    m_client = std::make_unique<HttpsClient>(m_ca->caCertificate());
}

void TestSandboxServer::cleanup() {
    // Reverse order of init(), so the client is gone before the server it talks to.
    m_client.reset();
    m_server.reset();
}

void TestSandboxServer::scriptedReplies_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType"); // empty: none expected
    QTest::addColumn<QByteArray>("body");

    // The third argument goes into the envelope as raw JSON: {"n":1} comes out as an object under
    // resultData, not as a quoted string.
    QTest::newRow("envelope") << Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), R"({"n":1})")
                              << 200 << QByteArray("application/json; charset=utf-8")
                              << QByteArray(
                                     R"({"resultCode":"000","resultMessage":"성공","resultData":{"n":1}})");
    // The HTTP status and the resultCode are independent: 500 travels with code 123 here, and the
    // text null becomes a JSON null.
    QTest::newRow("500 with an envelope")
        << Reply::envelope(QStringLiteral("123"), QStringLiteral("x"), "null", 500) << 500
        << QByteArray("application/json; charset=utf-8")
        << QByteArray(R"({"resultCode":"123","resultMessage":"x","resultData":null})");
    // These two bytes are not valid UTF-8, since 0xD1 cannot continue the sequence 0xC7 starts.
    // Any conversion on the way would alter them, so the row shows that bodies pass through
    // untouched.
    Reply euc = Reply::text("\xc7\xd1", "application/json; charset=euc-kr", 200);
    QTest::newRow("other charset") << euc << 200 << QByteArray("application/json; charset=euc-kr")
                                   << QByteArray("\xc7\xd1");
    Reply bare = Reply::json("not json", 401);
    // Clearing the type after construction drops the header altogether, although the body was made
    // by Reply::json.
    bare.contentType.clear();
    QTest::newRow("no content type") << bare << 401 << QByteArray() << QByteArray("not json");
    QTest::newRow("empty 204") << Reply::text({}, {}, 204) << 204 << QByteArray() << QByteArray();
}

void TestSandboxServer::scriptedReplies() {
    QFETCH(Reply, reply);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    // Added to every row, so extra headers are checked on error replies and on the empty 204 too.
    reply.headers.append(qMakePair(QByteArray("X-Trace"), QByteArray("t1")));
    m_server->script("GET", QStringLiteral("/a/b"), reply);
    const Exchange ex = m_client->send(m_client->request(url(QStringLiteral("/a/b"))), "GET");
    QVERIFY(ex.finished);
    QCOMPARE(ex.status, status);
    QCOMPARE(ex.body, body);
    // header() also compares equal to an empty array when the header is missing, so presence needs
    // a check of its own.
    QCOMPARE(ex.hasHeader("Content-Type"), !contentType.isEmpty());
    QCOMPARE(ex.header("Content-Type"), contentType);
    QCOMPARE(ex.header("X-Trace"), QByteArray("t1"));
}

// Order of choice for a path: queued replies first, in the order they were added, then the
// standing reply for the method, then the one scripted for the empty method. Four POSTs thus get
// 1, 2, standing, standing, and the PUT, with nothing of its own, gets the last.
void TestSandboxServer::queueBeforeStandingReply() {
    m_server->scriptOnce("POST", QStringLiteral("/q"), Reply::json("1"));
    m_server->scriptOnce("POST", QStringLiteral("/q"), Reply::json("2"));
    m_server->script("POST", QStringLiteral("/q"), Reply::json("standing"));
    // Scripted last, yet no POST reaches it: an exact method wins over the empty one whatever the
    // order of the calls.
    m_server->script("", QStringLiteral("/q"), Reply::json("any method"));
    QStringList got;
    for (int i = 0; i < 4; ++i)
        got << QString::fromUtf8(m_client->send(m_client->request(url(QStringLiteral("/q"))), "POST").body);
    got << QString::fromUtf8(m_client->send(m_client->request(url(QStringLiteral("/q"))), "PUT").body);
    QCOMPARE(got, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("standing"),
                               QStringLiteral("standing"), QStringLiteral("any method")}));
    // The lookup goes by path alone, so four POSTs and one PUT make five.
    QCOMPARE(m_server->requestsTo(QStringLiteral("/q")).size(), 5);
}

void TestSandboxServer::handlerSeesTheRequest() {
    // The handler builds its reply from the recorded request, so query values are already
    // percent-decoded: the three escaped bytes of v arrive as one character and are encoded to
    // UTF-8 again for the body.
    m_server->scriptHandler("GET", QStringLiteral("/echo"), [](const RecordedRequest &r) {
        return Reply::text(r.queryValue(QStringLiteral("v")).toUtf8() + "|" + r.header("X-In"));
    });
    QNetworkRequest req = m_client->request(url(QStringLiteral("/echo?v=%EA%B0%80")));
    req.setRawHeader("X-In", "hi");
    QCOMPARE(m_client->send(req, "GET").body, QByteArray("가|hi"));
}

void TestSandboxServer::unscriptedPathIs404() {
    const Exchange ex = m_client->send(m_client->request(url(QStringLiteral("/nowhere"))), "GET");
    QCOMPARE(ex.status, 404);
    // The fallback is an envelope as well, so a client that parses envelopes can read it like a
    // scripted error.
    QVERIFY(ex.body.contains("\"resultCode\":\"404\""));
}

void TestSandboxServer::delayedReplyArrivesLater() {
    Reply slow = Reply::json("late");
    slow.delay = 400ms;
    m_server->script("GET", QStringLiteral("/slow"), slow);
    QNetworkReply *reply = m_client->start(m_client->request(url(QStringLiteral("/slow"))), "GET");
    QVERIFY(m_server->waitForRequests(1));
    QVERIFY(!reply->isFinished()); // recorded, but the answer is held back
    // No event loop runs between the check above and this line, so finished() cannot fire before
    // the spy is attached.
    QSignalSpy done(reply, &QNetworkReply::finished);
    QVERIFY(done.wait(5000));
    QCOMPARE(reply->readAll(), QByteArray("late"));
    reply->deleteLater();
}

void TestSandboxServer::noAnswerEndsInClientTimeout() {
    m_server->script("GET", QStringLiteral("/never"), Reply::noAnswer());
    QNetworkRequest req = m_client->request(url(QStringLiteral("/never")));
    // Qt aborts a transfer that moves no data for 300 ms. Without it the request would stay open,
    // as the server does not answer.
    req.setTransferTimeout(300);
    const Exchange ex = m_client->send(req, "GET");
    QVERIFY(ex.finished);
    QCOMPARE(ex.error, QNetworkReply::OperationCanceledError);
    // The status stays 0 because no status line ever arrived, while the request itself was
    // recorded once.
    QCOMPARE(ex.status, 0);
    QCOMPARE(m_server->requests().size(), 1);
}

void TestSandboxServer::shortBodyIsAnError_data() {
    QTest::addColumn<Reply>("reply");
    const QByteArray body = R"({"resultCode":"000","resultMessage":"ok","resultData":null})";
    QTest::newRow("cut mid-body") << Reply::cutMidBody(body, 10);
    QTest::newRow("cut at half") << Reply::cutMidBody(body);
    Reply longer = Reply::json(body);
    // The body is 59 bytes, so 159 are announced. Closing afterwards is what ends the exchange; on
    // an open connection the client would go on waiting for the other 100.
    longer.contentLength = body.size() + 100;
    longer.closeAfter = true;
    QTest::newRow("announced longer than sent") << longer;
}

void TestSandboxServer::shortBodyIsAnError() {
    QFETCH(Reply, reply);
    m_server->script("GET", QStringLiteral("/short"), reply);
    const Exchange ex = m_client->send(m_client->request(url(QStringLiteral("/short"))), "GET");
    QVERIFY(ex.finished);
    QVERIFY2(ex.error != QNetworkReply::NoError, "a short body must not pass as a whole reply");
    // Whatever did arrive must be an unaltered beginning of the body; receiving nothing also
    // satisfies this.
    QVERIFY(reply.body.startsWith(ex.body));
    // The over-announced row sends its body whole, so the received size may equal the scripted
    // one. Its contentLength being set exempts it from the size check.
    QVERIFY(ex.body.size() < reply.body.size() || reply.contentLength);
}

void TestSandboxServer::clientGoneBeforeDelayedReply() {
    Reply slow = Reply::json("late");
    slow.delay = 200ms;
    m_server->script("GET", QStringLiteral("/slow"), slow);
    QNetworkReply *reply = m_client->start(m_client->request(url(QStringLiteral("/slow"))), "GET");
    QVERIFY(m_server->waitForRequests(1));
    reply->abort();
    reply->deleteLater();
    QTest::qWait(400); // past the delay: the held reply finds its connection gone
    // A new exchange after the dropped one shows that the server still accepts and answers
    // requests.
    m_server->script("GET", QStringLiteral("/after"), Reply::json("still here"));
    QCOMPARE(m_client->send(m_client->request(url(QStringLiteral("/after"))), "GET").body,
             QByteArray("still here"));
}

void TestSandboxServer::bodyWithoutLengthEndsAtClose() {
    Reply r = Reply::text("streamed to the end", "application/octet-stream");
    // With no length announced, the close marks the end of the body, so the same close that is an
    // error in shortBodyIsAnError() counts as success here.
    r.sendContentLength = false;
    m_server->script("GET", QStringLiteral("/stream"), r);
    const Exchange ex = m_client->send(m_client->request(url(QStringLiteral("/stream"))), "GET");
    QCOMPARE(ex.error, QNetworkReply::NoError);
    QVERIFY(!ex.hasHeader("Content-Length"));
    QCOMPARE(ex.body, QByteArray("streamed to the end"));
}

void TestSandboxServer::bodyInPieces() {
    Reply r = Reply::text(QByteArray(50000, 'x'), "application/octet-stream");
    r.pieces = 5;
    // The pauses keep the pieces from merging into one read on the client. A piece may still be
    // split in transit, hence at least five read steps rather than exactly five.
    r.pieceInterval = 100ms;
    m_server->script("GET", QStringLiteral("/pieces"), r);
    const Exchange ex = m_client->send(m_client->request(url(QStringLiteral("/pieces"))), "GET");
    QCOMPARE(ex.error, QNetworkReply::NoError);
    QCOMPARE(ex.header("Content-Length"), QByteArray("50000"));
    QCOMPARE(ex.body, QByteArray(50000, 'x'));
    QVERIFY2(ex.readSteps >= 5, qPrintable(QString::number(ex.readSteps)));
}

void TestSandboxServer::redirectToAnotherHost() {
    // A second server with its own port and request log, so the test can tell which of the two was
    // contacted.
    SandboxServer target;
    QVERIFY(target.start(m_ca->serverCertPath(), m_ca->serverKeyPath()));
    target.script("GET", QStringLiteral("/landing"), Reply::json("landed"));
    const QUrl elsewhere =
        QUrl(target.baseUrl(QStringLiteral("localhost")).toString() + QStringLiteral("/landing"));
    m_server->script("GET", QStringLiteral("/moved"), Reply::redirect(elsewhere, 307));

    // Without a redirect policy on the request the client hands back the 307 itself, and the
    // target must not have been contacted.
    const Exchange manual = m_client->send(m_client->request(url(QStringLiteral("/moved"))), "GET");
    QCOMPARE(manual.status, 307);
    QCOMPARE(manual.header("Location"), elsewhere.toEncoded());
    QCOMPARE(target.requests().size(), 0);

    QNetworkRequest follow = m_client->request(url(QStringLiteral("/moved")));
    // This policy follows a redirect unless it leads from https to http; both servers speak https.
    follow.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const Exchange followed = m_client->send(follow, "GET");
    QCOMPARE(followed.body, QByteArray("landed"));
    QCOMPARE(target.requests().size(), 1);
    // The Host header has to name the target and its port, not be carried over from the first
    // request.
    QCOMPARE(target.lastRequest().header("Host"),
             QByteArray("localhost:") + QByteArray::number(target.port()));
}

void TestSandboxServer::recordsDecodedQueryHeadersAndBody() {
    // Contains the query's own separators, a plus, spaces and a non-ASCII character, so decoding
    // before splitting at & and = would break the value apart.
    const QString tricky = QStringLiteral("a+b&c=d e 가");
    const QByteArray encoded = QUrl::toPercentEncoding(tricky);
    // Built from encoded bytes so the escapes reach the server as written. An escaped plus (%2B)
    // must come back as a plus, while the bare one in raw=x+y becomes a space.
    QNetworkRequest req = m_client->request(QUrl::fromEncoded(
        m_server->baseUrl().toEncoded() + "/p/%EA%B0%80?k=" + encoded + "&raw=x+y&empty=&k=2"));
    req.setRawHeader("Authorization", "Bearer t0k");
    req.setRawHeader("Content-Type", "application/json; charset=utf-8");
    // Must exist before the request is sent, or the signal would be missed.
    QSignalSpy spy(m_server.get(), &SandboxServer::requestReceived);
    m_client->send(req, "DELETE", R"({"clazzSeq":[3,7]})");
    QCOMPARE(spy.size(), 1);

    const RecordedRequest r = m_server->lastRequest();
    QCOMPARE(r.method, QByteArray("DELETE"));
    QCOMPARE(r.path, QStringLiteral("/p/가"));
    QCOMPARE(r.rawPath, QByteArray("/p/%EA%B0%80"));
    QCOMPARE(r.queryKeys(), QStringList({QStringLiteral("k"), QStringLiteral("raw"), QStringLiteral("empty"),
                                         QStringLiteral("k")}));
    // k occurs twice: queryKeys() lists both in order, and queryValue() returns the first, not 2.
    QCOMPARE(r.queryValue(QStringLiteral("k")), tricky);
    QCOMPARE(r.queryValue(QStringLiteral("raw")), QStringLiteral("x y"));
    QVERIFY(r.hasQuery(QStringLiteral("empty")));
    // An empty value and a missing key are told apart by hasQuery(), not by the value.
    QCOMPARE(r.queryValue(QStringLiteral("empty")), QString());
    QVERIFY(!r.hasQuery(QStringLiteral("missing")));
    // Looked up in lower case although sent capitalised: header names match regardless of case.
    QCOMPARE(r.header("authorization"), QByteArray("Bearer t0k"));
    QCOMPARE(r.headerCount("Authorization"), 1);
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    QCOMPARE(r.body, QByteArray(R"({"clazzSeq":[3,7]})"));
    QVERIFY(!r.isMultipart);
    QCOMPARE(r.serverPort, m_server->port());
    QCOMPARE(spy.at(0).at(0).value<RecordedRequest>().body, r.body);
}

void TestSandboxServer::recordsMultipartParts() {
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // A fixed boundary lets the Content-Type check below look for a known text.
    form->setBoundary("Bnd0123456789abc");
    QHttpPart text;
    text.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral(R"(form-data; name="msg")"));
    text.setBody(QStringLiteral("안녕하세요\n둘째 줄").toUtf8());
    form->append(text);
    QHttpPart file;
    // Passed as UTF-8 bytes, which settles the encoding of the non-ASCII file name here.
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral(R"(form-data; name="uploadFile"; filename="사진.png")").toUtf8());
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image"));
    // The explicit length keeps the NUL and the byte after it; without it the array would end
    // after 8 bytes. The line breaks inside also check that parts are split only at the boundary.
    file.setBody(QByteArray("\x89PNG\r\n\x1a\n\0\x01", 10));
    form->append(file);
    QHttpPart empty;
    empty.setHeader(QNetworkRequest::ContentDispositionHeader,
                    QStringLiteral(R"(form-data; name="fileIdLst")"));
    form->append(empty);

    m_client->send(m_client->request(url(QStringLiteral("/message/send"))), form);
    const RecordedRequest r = m_server->lastRequest();
    QVERIFY(r.isMultipart);
    QVERIFY2(r.multipartError.isEmpty(), qPrintable(r.multipartError));
    QVERIFY(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    QVERIFY(r.header("Content-Type").contains("Bnd0123456789abc"));
    QCOMPARE(r.parts.size(), 3);
    QCOMPARE(QString::fromUtf8(r.part("msg")->data), QStringLiteral("안녕하세요\n둘째 줄"));
    const MultipartPart *f = r.part("uploadFile");
    QVERIFY(f);
    QVERIFY(f->hasFileName);
    QCOMPARE(f->fileName, QStringLiteral("사진.png"));
    QCOMPARE(f->contentType, QByteArray("image"));
    QCOMPARE(f->data, QByteArray("\x89PNG\r\n\x1a\n\0\x01", 10));
    // A part without a body is still listed, with empty data, whereas an unknown name gives a null
    // pointer.
    QCOMPARE(r.part("fileIdLst")->data, QByteArray());
    QVERIFY(!r.part("nothing"));
}

void TestSandboxServer::untrustedClientIsRefused() {
    // Built with a null certificate, this client does not trust the test CA. The handshake fails
    // before any HTTP is sent, so the server records no request.
    HttpsClient stranger{QSslCertificate()};
    const Exchange ex = stranger.send(stranger.request(url(QStringLiteral("/x"))), "GET");
    QCOMPARE(ex.error, QNetworkReply::SslHandshakeFailedError);
    QCOMPARE(m_server->requests().size(), 0);
}

QTEST_GUILESS_MAIN(TestSandboxServer)
#include "tst_sandbox_server.moc"
