/*
 * Downloads over real TLS from a local RawHttpsServer and checks what QtFileDownloader reports and
 * what it leaves on disk. One CA serves the whole run, while init() gives each test a new server
 * and an empty folder. A typical test routes a canned reply, calls start() and spins the event
 * loop until its Outcome holds a result. Stepped replies hold back the next piece until
 * sendNext(), so a test can stop in the middle of a body. Failures are judged by the folder as
 * well as by the result. The last test drives FileDownloaderDouble without a network.
 */
#include "doubles/file_downloader_double.h"

#include "platform/file_downloader_qt.h"
#include "raw_https_server.h"
#include "test_ca.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace marvik::platform;

namespace {

// Encodes the pieces as an HTTP chunked body: the size in hexadecimal, the data, then a closing
// chunk of size zero. A piece of 300 bytes is announced as 12c. An empty piece would itself be
// written as size zero and end the body early, so pieces must not be empty.
QByteArray chunkedBody(const QList<QByteArray> &pieces) {
    QByteArray body;
    for (const QByteArray &p : pieces)
        body += QByteArray::number(p.size(), 16) + "\r\n" + p + "\r\n";
    return body + "0\r\n\r\n";
}

// A missing file and an empty one both give an empty array, so tests for absence use
// QFile::exists() instead.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestFileDownloader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void reportsEveryChunkOfTheBody();
    void failuresLeaveNoFile_data();
    void failuresLeaveNoFile();
    void stalledBodyEndsTheDownload();
    void acceptsAMissingLengthWhenAllowed();
    void refusesAddressesThatAreNotHttps_data();
    void refusesAddressesThatAreNotHttps();
    void followsRedirectsOnlyToHttps();
    void untrustedServerIsAnError();
    void goneContextCancelsTheDownload();
    void replacesAnEarlierFileOnlyWhenComplete();
    void handlersMayEndTheDownloader();
    void doubleDrivesTheHandlers();

private:
    // Collects what the handlers were told. The result stays unset until the result handler runs,
    // which separates a download that never reported an end from one that failed. start() captures
    // it by reference, so it has to outlive the handlers' last call.
    struct Outcome {
        QList<DownloadProgress> progress;
        std::optional<DownloadResult> result;
    };
    quint64 start(QtFileDownloader &d, const QUrl &url, Outcome &out, bool requireLength = true,
                  QObject *context = nullptr);
    // Lies in the current test's folder, so it is valid only between init() and cleanup().
    // Downloads within one test share this path.
    QString target() const { return m_dir->filePath(QStringLiteral("marvik_installer.exe")); }

    std::unique_ptr<TestCa> m_ca;
    QSslConfiguration m_tls;
    std::unique_ptr<RawHttpsServer> m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    // The default context for handlers. It lives as long as the test object, so a download started
    // with it is not cancelled by its context going away.
    QObject m_context;
};

void TestFileDownloader::initTestCase() {
    m_ca = TestCa::create();
    QVERIFY(m_ca);
    // Only the client under test trusts the test CA.
    m_tls = QSslConfiguration::defaultConfiguration();
    // Replaces the whole list, and on a copy. The default configuration stays without the test CA,
    // which untrustedServerIsAnError() relies on.
    m_tls.setCaCertificates({m_ca->caCertificate()});
}

void TestFileDownloader::init() {
    m_server = std::make_unique<RawHttpsServer>(*m_ca);
    QVERIFY(m_server->listen());
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Dropping the folder object deletes whatever the test left in it, so the next test starts from an
// empty one.
void TestFileDownloader::cleanup() {
    m_server.reset();
    m_dir.reset();
}

// Starts a download to target() whose handlers fill the given Outcome. It returns the download's
// id, or 0 when the request was refused at once; callers check for that, since a refused request
// brings no result to wait for.
quint64 TestFileDownloader::start(QtFileDownloader &d, const QUrl &url, Outcome &out, bool requireLength,
                                  QObject *context) {
    QString error;
    const quint64 id = d.download(
        DownloadRequest{url, target(), requireLength}, context ? context : &m_context,
        [&out](const DownloadProgress &p) { out.progress << p; },
        [&out](const DownloadResult &r) { out.result = r; }, &error);
    if (!id)
        qWarning() << "refused:" << error;
    return id;
}

void TestFileDownloader::reportsEveryChunkOfTheBody() {
    QList<QByteArray> pieces;
    // Five pieces of 1000 bytes, each filled with its own letter, so a lost or swapped piece shows
    // up when the file is compared.
    for (char c : QByteArray("abcde"))
        pieces << QByteArray(1000, c);
    RawHttpsServer::Reply reply = RawHttpsServer::ok(pieces);
    // Without stepping, several pieces could arrive in one read, and the number of reports would
    // depend on timing.
    reply.stepped = true;
    m_server->route(QStringLiteral("/installer"), reply);

    QtFileDownloader downloader(m_tls);
    Outcome out;
    QString error;
    // The server sends the next piece only once the previous one was reported.
    const quint64 id = downloader.download(
        DownloadRequest{m_server->url(QStringLiteral("/installer")), target()}, &m_context,
        [&](const DownloadProgress &p) {
            out.progress << p;
            // Releases the following piece from inside the report, so reports and pieces stay one
            // to one.
            m_server->sendNext();
        },
        [&](const DownloadResult &r) { out.result = r; }, &error);
    QVERIFY2(id, qPrintable(error));
    QTRY_VERIFY(out.result.has_value());
    QVERIFY2(out.result->ok, qPrintable(out.result->error));

    QCOMPARE(out.progress.size(), 5);
    QList<int> percentBefore; // what the updater shows while each piece arrives
    for (const DownloadProgress &p : out.progress) {
        QCOMPARE(p.total, 5000);
        QCOMPARE(p.chunk, 1000);
        // The received count already includes the chunk being reported, so it is taken off again.
        // For the third report that is (3000 - 1000) * 100 / 5000 = 40.
        percentBefore << int((p.received - p.chunk) * 100 / p.total);
    }
    QCOMPARE(percentBefore, (QList<int>{0, 20, 40, 60, 80}));
    QCOMPARE(out.progress.last().received, 5000);
    QCOMPARE(out.result->bytes, 5000);
    QCOMPARE(out.result->filePath, target());
    QCOMPARE(readAll(target()), pieces.join());
    // Identity only: Qt must not inflate a compressed body behind the announced length.
    QVERIFY(m_server->requests.first().contains("Accept-Encoding: identity"));
}

// Each row is a reply that must not become a file, with text that the error has to contain. In the
// over-long row the announced length is 500 while the two chunks bring 800 bytes.
void TestFileDownloader::failuresLeaveNoFile_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");

    // Ends with a line break so that rows can append their own header lines directly.
    const QByteArray ok = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    QTest::newRow("no Content-Length")
        << ok + "Transfer-Encoding: chunked" << chunkedBody({QByteArray(300, 'x')}) << "no length";
    // Announces 1000 bytes but sends 600 before the connection closes.
    QTest::newRow("short body") << ok + "Content-Length: 1000" << QByteArray(600, 'x') << "";
    // A chunked body outruns the length the same reply announces.
    QTest::newRow("over-long body") << ok + "Content-Length: 500\r\nTransfer-Encoding: chunked"
                                    << chunkedBody({QByteArray(400, 'x'), QByteArray(400, 'y')}) << "longer";
    QTest::newRow("not found") << QByteArray(
                                      "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\nConnection: close")
                               << QByteArray("nope!") << "";
    QTest::newRow("server error") << QByteArray("HTTP/1.1 500 Oops\r\nContent-Length: 0\r\nConnection: close")
                                  << QByteArray() << "";
}

void TestFileDownloader::failuresLeaveNoFile() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    // Trimming drops the line break that a head may end with, and the row's body goes out as a
    // single piece.
    m_server->route(QStringLiteral("/installer"), RawHttpsServer::Reply{head.trimmed(), {body}, false});

    QtFileDownloader downloader(m_tls);
    Outcome out;
    QVERIFY(start(downloader, m_server->url(QStringLiteral("/installer")), out));
    QTRY_VERIFY(out.result.has_value());
    QVERIFY(!out.result->ok);
    QVERIFY2(out.result->error.contains(error), qPrintable(out.result->error));
    QVERIFY(!QFile::exists(target()));
    // Lists the folder as well as checking the target, so a partial file left under another name
    // also fails the test.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// A body that stops arriving ends the download once nothing came for the transfer timeout
// (60 s in the program): an error, and no file.
void TestFileDownloader::stalledBodyEndsTheDownload() {
    RawHttpsServer::Reply reply = RawHttpsServer::ok({QByteArray(1000, 'a'), QByteArray(1000, 'b')});
    reply.stepped = true; // the second piece never comes
    m_server->route(QStringLiteral("/installer"), reply);

    QtFileDownloader downloader(m_tls);
    // Far shorter than the program's own timeout, so the failure arrives well within the five
    // seconds that QTRY_VERIFY waits by default.
    downloader.setTransferTimeout(300);
    Outcome out;
    QVERIFY(start(downloader, m_server->url(QStringLiteral("/installer")), out));
    QTRY_VERIFY(out.result.has_value());
    QVERIFY(!out.result->ok);
    QVERIFY(!QFile::exists(target()));
}

void TestFileDownloader::acceptsAMissingLengthWhenAllowed() {
    const QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\nTransfer-Encoding: chunked";
    m_server->route(QStringLiteral("/rec.mp3"),
                    RawHttpsServer::Reply{head, {chunkedBody({"ID3", QByteArray(500, 'm')})}, false});
    QtFileDownloader downloader(m_tls);
    Outcome out;
    // The last argument lifts the demand for a length; the same kind of reply is an error in the
    // first row of failuresLeaveNoFile_data().
    QVERIFY(start(downloader, m_server->url(QStringLiteral("/rec.mp3")), out, false));
    QTRY_VERIFY(out.result.has_value());
    QVERIFY2(out.result->ok, qPrintable(out.result->error));
    QVERIFY(!out.progress.isEmpty());
    // A total of -1 means that the server gave no length. Received still counts the decoded bytes,
    // 3 + 500 = 503, without the chunk framing.
    QCOMPARE(out.progress.last().total, -1);
    QCOMPARE(out.progress.last().received, 503);
    QCOMPARE(readAll(target()), "ID3" + QByteArray(500, 'm'));
}

void TestFileDownloader::refusesAddressesThatAreNotHttps_data() {
    QTest::addColumn<QUrl>("url");
    QTest::newRow("http") << QUrl(QStringLiteral("http://127.0.0.1:9/marvik_installer.exe"));
    QTest::newRow("file") << QUrl(QStringLiteral("file:///etc/passwd"));
    QTest::newRow("ftp") << QUrl(QStringLiteral("ftp://127.0.0.1/x"));
    // The scheme is right here but the host is missing, so a check of the scheme alone would let
    // this row through.
    QTest::newRow("no host") << QUrl(QStringLiteral("https:///x"));
    QTest::newRow("empty") << QUrl();
}

void TestFileDownloader::refusesAddressesThatAreNotHttps() {
    QFETCH(QUrl, url);
    QtFileDownloader downloader(m_tls);
    bool called = false;
    QString error;
    const quint64 id = downloader.download(
        DownloadRequest{url, target()}, &m_context, [&](const DownloadProgress &) { called = true; },
        [&](const DownloadResult &) { called = true; }, &error);
    // Refusal is immediate: the id is 0 and the reason is in the error text, without a result
    // being delivered.
    QCOMPARE(id, 0u);
    QVERIFY(error.contains(QLatin1String("https")));
    // Gives a wrongly queued handler time to run before the test concludes that neither was
    // called.
    QTest::qWait(50);
    QVERIFY(!called);
    QVERIFY(!QFile::exists(target()));
}

void TestFileDownloader::followsRedirectsOnlyToHttps() {
    const QByteArray body = "MZ-signed-installer";
    m_server->route(QStringLiteral("/file"), RawHttpsServer::ok({body}));
    m_server->route(QStringLiteral("/moved"),
                    RawHttpsServer::Reply{"HTTP/1.1 302 Found\r\nContent-Length: 0\r\nConnection: close\r\n"
                                          "Location: " +
                                              m_server->url(QStringLiteral("/file")).toEncoded(),
                                          {},
                                          false});
    // Nothing has to listen at the plain address. The error must mention the redirect, so a mere
    // connection failure would not satisfy the test.
    m_server->route(QStringLiteral("/downgrade"),
                    RawHttpsServer::Reply{"HTTP/1.1 302 Found\r\nContent-Length: 0\r\nConnection: close\r\n"
                                          "Location: http://127.0.0.1:9/file",
                                          {},
                                          false});
    QtFileDownloader downloader(m_tls);

    Outcome followed;
    QVERIFY(start(downloader, m_server->url(QStringLiteral("/moved")), followed));
    QTRY_VERIFY(followed.result.has_value());
    QVERIFY2(followed.result->ok, qPrintable(followed.result->error));
    QCOMPARE(readAll(target()), body);
    // Both downloads write to the same path, so the first file has to go before its absence can
    // say anything about the second.
    QVERIFY(QFile::remove(target()));

    Outcome refused;
    QVERIFY(start(downloader, m_server->url(QStringLiteral("/downgrade")), refused));
    QTRY_VERIFY(refused.result.has_value());
    QVERIFY(!refused.result->ok);
    QVERIFY2(refused.result->error.contains(QLatin1String("redirect")), qPrintable(refused.result->error));
    QVERIFY(!QFile::exists(target()));
}

void TestFileDownloader::untrustedServerIsAnError() {
    m_server->route(QStringLiteral("/file"), RawHttpsServer::ok({"data"}));
    // The system store does not know the test CA.
    QtFileDownloader downloader(QSslConfiguration::defaultConfiguration());
    Outcome out;
    // The request itself is accepted, because the certificate is examined only during the
    // handshake. The failure therefore comes through the result handler.
    QVERIFY(start(downloader, m_server->url(QStringLiteral("/file")), out));
    QTRY_VERIFY(out.result.has_value());
    QVERIFY(!out.result->ok);
    QVERIFY(!QFile::exists(target()));
}

void TestFileDownloader::goneContextCancelsTheDownload() {
    RawHttpsServer::Reply reply = RawHttpsServer::ok({QByteArray(100, 'a'), QByteArray(100, 'b')});
    reply.stepped = true;
    m_server->route(QStringLiteral("/file"), reply);
    QtFileDownloader downloader(m_tls);
    Outcome out;
    auto context = std::make_unique<QObject>();
    QVERIFY(start(downloader, m_server->url(QStringLiteral("/file")), out, true, context.get()));
    // Waits for the first piece, so that the context disappears in the middle of the body and not
    // before the transfer has begun.
    QTRY_COMPARE(out.progress.size(), 1);
    context.reset();
    // Offers the second piece after the context is gone, then leaves time for a report that must
    // not come.
    m_server->sendNext();
    QTest::qWait(200);
    QCOMPARE(out.progress.size(), 1);
    // Cancelling through the context is silent: the result handler is not told of a failure
    // either.
    QVERIFY(!out.result.has_value());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestFileDownloader::replacesAnEarlierFileOnlyWhenComplete() {
    {
        // The inner scope closes the file, which flushes it before a download tries to replace it.
        QFile old(target());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old installer");
    }
    // Announces 100 bytes and sends 10, so the download fails after data has already arrived.
    m_server->route(QStringLiteral("/short"),
                    RawHttpsServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close",
                                          {QByteArray(10, 'n')},
                                          false});
    m_server->route(QStringLiteral("/full"), RawHttpsServer::ok({"new installer"}));
    QtFileDownloader downloader(m_tls);

    Outcome failed;
    QVERIFY(start(downloader, m_server->url(QStringLiteral("/short")), failed));
    QTRY_VERIFY(failed.result.has_value());
    QVERIFY(!failed.result->ok);
    // The failed download had received bytes, yet the earlier file is intact, so new data must not
    // go into the target before it is complete.
    QCOMPARE(readAll(target()), "old installer");

    Outcome done;
    QVERIFY(start(downloader, m_server->url(QStringLiteral("/full")), done));
    QTRY_VERIFY(done.result.has_value());
    QVERIFY(done.result->ok);
    QCOMPARE(readAll(target()), "new installer");
    // Exactly one entry remains: the new file took the old one's place and no temporary file was
    // left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("marvik_installer.exe")});
}

void TestFileDownloader::handlersMayEndTheDownloader() {
    RawHttpsServer::Reply reply = RawHttpsServer::ok({QByteArray(100, 'a'), QByteArray(100, 'b')});
    reply.stepped = true;
    m_server->route(QStringLiteral("/file"), reply);
    // A plain pointer, because the progress handler deletes the object itself.
    auto *downloader = new QtFileDownloader(m_tls);
    int reports = 0;
    bool done = false;
    QVERIFY(downloader->download(
        DownloadRequest{m_server->url(QStringLiteral("/file")), target()}, &m_context,
        [&](const DownloadProgress &) {
            ++reports;
            // This runs inside the downloader's own call to the handler, so the downloader must
            // not touch its members once the handler returns.
            delete downloader; // the updater's page may close on its first report
        },
        [&](const DownloadResult &) { done = true; }));
    QTRY_COMPARE(reports, 1);
    // Offers the second piece to a downloader that no longer exists; the count must stay at 1 and
    // the partial file must be gone.
    m_server->sendNext();
    QTest::qWait(200);
    QCOMPARE(reports, 1);
    QVERIFY(!done);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestFileDownloader::doubleDrivesTheHandlers() {
    FileDownloaderDouble d;
    // Applies to one call: the next download is refused with this text and id 0, and the one after
    // it is accepted.
    d.refuseNext = QStringLiteral("no folder");
    QString error;
    QCOMPARE(d.download(DownloadRequest{QUrl(QStringLiteral("https://x.invalid/a")), target()}, &m_context,
                        {}, {}, &error),
             0u);
    QCOMPARE(error, QStringLiteral("no folder"));

    Outcome out;
    const quint64 id = d.download(
        DownloadRequest{QUrl(QStringLiteral("https://x.invalid/marvik_installer.exe")), target()}, &m_context,
        [&](const DownloadProgress &p) { out.progress << p; },
        [&](const DownloadResult &r) { out.result = r; });
    QVERIFY(id);
    // The refused call was not recorded, so the accepted one is the first entry.
    QCOMPARE(d.requests.size(), 1);
    QCOMPARE(d.requests.first().request.url, QUrl(QStringLiteral("https://x.invalid/marvik_installer.exe")));
    d.progress(id, 20, 100, 20);
    // Finishing writes the given bytes to the request's target path and reports success, so code
    // under test can open a real file.
    d.finish(id, "MZ");
    QCOMPARE(out.progress.size(), 1);
    QVERIFY(out.result && out.result->ok);
    QCOMPARE(readAll(target()), "MZ");
    QVERIFY(!d.requests.first().active);

    // A gone context hears nothing.
    Outcome late;
    auto context = std::make_unique<QObject>();
    const quint64 second = d.download(
        DownloadRequest{QUrl(QStringLiteral("https://x.invalid/b")), target()}, context.get(),
        [&](const DownloadProgress &p) { late.progress << p; },
        [&](const DownloadResult &r) { late.result = r; });
    // The download is still open when its context goes, so the progress and the failure sent next
    // have handlers that must stay silent.
    context.reset();
    d.progress(second, 1, 2, 1);
    d.fail(second, QStringLiteral("gone"));
    QVERIFY(late.progress.isEmpty() && !late.result);
}

// Network requests need an event loop but no window, so the core application is sufficient.
QTEST_GUILESS_MAIN(TestFileDownloader)
#include "tst_file_downloader.moc"
