// What the client puts on the wire and what it makes of failed connections.
#include "api_fixture.h"

#include "util/logger.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

using namespace marvik::sandbox;
using namespace std::chrono_literals;

// A test scripts a reply for a method and path on the fixture's server, calls the client, and
// waits with settle(). It then compares three records: the callbacks that ran, the requests the
// server received, and the entries in the recorded UI. init() builds a new fixture per test or
// data row, so scripts, requests and UI entries start afresh.
class TstApiTransport : public QObject {
    Q_OBJECT
private:
    // Shared by the whole class; redirectIsNotFollowed also starts its second server with this
    // certificate and key.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<ApiFixture> f;

    // Runs a GET with a failure callback; returns the reply it got (success or failure).
    std::optional<ApiReply> getOnce(const QString &path, bool *succeeded = nullptr) {
        // Both callbacks write here, and it stays empty if neither ran. The succeeded flag is set
        // on success and otherwise left alone, so the caller must initialise it to false.
        std::optional<ApiReply> got;
        RequestOptions options;
        options.headers = {{"Authorization", ApiFixture::token}};
        options.onFail = [&](const ApiReply &r) { got = r; };
        f->api->cget(
            path, true,
            [&](const ApiReply &r) {
                got = r;
                if (succeeded)
                    *succeeded = true;
            },
            options);
        // QVERIFY returns without a value when it fails, which a function with a result can't do,
        // hence the lambda. A failure is recorded, but getOnce still goes on to return what it
        // has.
        [&] { QVERIFY(f->settle(15000)); }();
        return got;
    }

    // Recognises the reply the client makes up itself when no usable one came: no status, body
    // text or headers, just a fixed JSON object with code 9999. Any trace of a real HTTP reply,
    // such as a status code, makes this false. The JSON is compared as parsed values, not as text.
    static bool isSubstituteReply(const std::optional<ApiReply> &r) {
        return r && !r->statusCode && !r->bodyText && r->headers.isEmpty() && r->statusText.isEmpty() &&
               r->data &&
               *r->data == marvik::data::Json::parse(
                               R"({"resultCode":"9999","resultMessage":"내부 오류가 발생하였습니다."})");
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() { f = std::make_unique<ApiFixture>(*ca); }
    void cleanup() { f.reset(); }

    void timeLimitGivesTheSubstitute() {
        // Pins the default of one minute before shortening it, as the wait in getOnce ends after
        // 15 seconds.
        QCOMPARE(f->api->timeLimit(), 60000ms);
        f->api->setTimeLimit(1000ms);
        f->server->script("GET", QStringLiteral("/slow"), Reply::noAnswer());
        const auto got = getOnce(QStringLiteral("/slow"));
        QVERIFY(isSubstituteReply(got));
        // The internal error reaches the UI once even though getOnce supplies its own failure
        // callback.
        QCOMPARE(f->ui.log(), QStringList{QStringLiteral("internal")});
    }

    void deleteHasTheTimeLimitToo() {
        f->api->setTimeLimit(1000ms);
        f->server->script("DELETE", QStringLiteral("/slow"), Reply::noAnswer());
        int successes = 0;
        // The callback counts successes, so a request that runs into the limit shows as a count of
        // 0 plus one internal entry in the UI log.
        f->api->cdelete2(QStringLiteral("/slow"), QStringLiteral("{}"), {},
                         [&](const ApiReply &) { ++successes; });
        QVERIFY(f->settle(15000));
        QCOMPARE(successes, 0);
        QCOMPARE(f->ui.log(), QStringList{QStringLiteral("internal")});
    }

    void untrustedCertificateGivesTheSubstitute() {
        // A server whose CA the client does not trust: the handshake fails, nothing is sent.
        const auto otherCa = TestCa::create(QStringLiteral("Untrusted CA"));
        QVERIFY(otherCa);
        SandboxServer other;
        QVERIFY(other.start(otherCa->serverCertPath(), otherCa->serverKeyPath()));
        other.script("GET", QStringLiteral("/t"),
                     Reply::envelope(QStringLiteral("000"), QStringLiteral("ok")));
        // The base URL is changed before the new APIController is created, so the controller
        // starts with the other server's address. f->api must then be pointed at the new instance,
        // since Get::reset() has dropped the registered one.
        AppSettings settings = AppSettings::current();
        settings.apiBaseUrl = other.baseUrl().toString();
        AppSettings::setCurrent(settings);
        Get::reset();
        f->api = Get::put<APIController>();
        const auto got = getOnce(QStringLiteral("/t"));
        QVERIFY(isSubstituteReply(got));
        QVERIFY(other.requests().isEmpty());
    }

    // Two permanent codes (301, 308) and two temporary ones (302, 307); a client that followed
    // redirects would repeat a GET at the new address for all four.
    void redirectIsNotFollowed_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("301") << 301;
        QTest::newRow("302") << 302;
        QTest::newRow("307") << 307;
        QTest::newRow("308") << 308;
    }
    void redirectIsNotFollowed() {
        QFETCH(int, status);
        // The target is a trusted server too: following would hand it the token.
        SandboxServer target;
        QVERIFY(target.start(ca->serverCertPath(), ca->serverKeyPath()));
        // The target gives a complete success reply, so following the redirect would set succeeded
        // instead of ending in some other failure.
        target.script("GET", QStringLiteral("/stolen"),
                      Reply::envelope(QStringLiteral("000"), QStringLiteral("ok")));
        QUrl location = target.baseUrl(QStringLiteral("localhost"));
        location.setPath(QStringLiteral("/stolen"));
        f->server->script("GET", QStringLiteral("/t"), Reply::redirect(location, status));
        // The same path also answers on the first server. A client that took the path from the
        // location but kept its own host would therefore succeed here and be noticed.
        f->server->script("GET", QStringLiteral("/stolen"),
                          Reply::envelope(QStringLiteral("000"), QStringLiteral("ok")));
        bool succeeded = false;
        const auto got = getOnce(QStringLiteral("/t"), &succeeded);
        QVERIFY(!succeeded);
        QVERIFY(isSubstituteReply(got));
        QCOMPARE(f->ui.log(), QStringList{QStringLiteral("internal")});
        QVERIFY(target.requests().isEmpty());
        QCOMPARE(f->server->requestsTo(QStringLiteral("/stolen")).size(), 0);
        // Exactly one request in total: the original, with no retry after the redirect.
        QCOMPARE(f->server->requests().size(), 1);
    }

    void queryValuesArriveAsGiven_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("plus, ampersand, equals, blank, Hangul") << QStringLiteral("a+b&c=d e 가");
        // Looks encoded already, but must arrive unchanged: decoding it once too often would turn
        // "100%25 %41" into "100% A".
        QTest::newRow("percent") << QStringLiteral("100%25 %41");
        QTest::newRow("hash and question mark") << QStringLiteral("#x?y/z");
        QTest::newRow("semicolon and comma") << QStringLiteral("a;b,c");
        // An empty value must not drop the pair; the key still has to arrive.
        QTest::newRow("empty") << QString();
        QTest::newRow("line break") << QStringLiteral("a\r\nb");
    }
    void queryValuesArriveAsGiven() {
        QFETCH(QString, value);
        f->server->script("GET", QStringLiteral("/q"),
                          Reply::envelope(QStringLiteral("000"), QStringLiteral("ok")));
        RequestOptions options;
        // The key holds reserved characters as well. The second pair shows that an ampersand in
        // the first value did not split it and that the order is kept.
        options.query = {{QStringLiteral("k&=+ 키"), value}, {QStringLiteral("second"), QStringLiteral("2")}};
        f->api->cget(
            QStringLiteral("/q"), true, [](const ApiReply &) {}, options);
        QVERIFY(f->settle());
        const RecordedRequest r = f->server->lastRequest();
        const QList<QPair<QString, QString>> expected{{QStringLiteral("k&=+ 키"), value},
                                                      {QStringLiteral("second"), QStringLiteral("2")}};
        QCOMPARE(r.query, expected);
        // Form decoding reads a plus sign as a blank, so neither may be sent as a bare "+": a real
        // plus has to go out as %2B and a blank as %20.
        QVERIFY(!r.rawQuery.contains('+'));
    }

    void authorizationIsSentAsStored_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("token") << QStringLiteral("Bearer eyJ.abc+/=");
        QTest::newRow("nothing stored") << QString();
    }
    void authorizationIsSentAsStored() {
        QFETCH(QString, stored);
        f->preference->setAuthToken(stored);
        f->server->script("GET", QStringLiteral("/user/info"),
                          Reply::envelope(QStringLiteral("000"), QStringLiteral("ok"), R"({"user":null})"));
        f->api->getUserInfo([](const marvik::data::ResultUser &) {});
        QVERIFY(f->settle());
        const RecordedRequest r = f->server->lastRequest();
        // The count tells an empty header from a missing one: with nothing stored, one
        // Authorization header still goes out, with an empty value. It also catches a header that
        // was added twice.
        QCOMPARE(r.headerCount("Authorization"), 1);
        QCOMPARE(r.header("Authorization"), stored.toUtf8());
        QCOMPARE(r.header("content-type"), QByteArray("application/json; charset=utf-8"));
    }

    // Result code "1" is a failure to the client, which puts resultMessage in the UI log. That
    // makes the decoded text visible without looking into the reply.
    void replyTextIsDecodedByItsCharset_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("no charset: UTF-8")
            << QByteArray("application/json")
            << QStringLiteral(R"({"resultCode":"1","resultMessage":"한글 é"})").toUtf8()
            << QStringLiteral("한글 é");
        // The single byte E9 is é in ISO-8859-1 but incomplete as UTF-8, so this row passes just
        // when the named charset is honoured.
        QTest::newRow("latin-1") << QByteArray("application/json; charset=ISO-8859-1")
                                 << QByteArray("{\"resultCode\":\"1\",\"resultMessage\":\"caf\xe9\"}")
                                 << QStringLiteral("café");
        // The quotes belong to the header syntax, not to the charset name, and have to be removed
        // before the name is looked up.
        QTest::newRow("quoted utf-8")
            << QByteArray("application/json; charset=\"utf-8\"")
            << QStringLiteral(R"({"resultCode":"1","resultMessage":"가나"})").toUtf8()
            << QStringLiteral("가나");
    }
    void replyTextIsDecodedByItsCharset() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        f->server->script("GET", QStringLiteral("/t"), Reply::text(body, contentType));
        f->api->cget(QStringLiteral("/t"), true, [](const ApiReply &) {});
        QVERIFY(f->settle());
        QCOMPARE(f->ui.log(), QStringList{QStringLiteral("error:") + message});
    }

    void koreanMessageOfADeleteReply() {
        // No charset named: the message must not turn into Latin-1 mojibake.
        f->server->script(
            "DELETE", QStringLiteral("/contact/group/%1").arg(ApiFixture::lineSeq),
            Reply::text(
                QStringLiteral(
                    R"({"resultCode":"400","resultMessage":"그룹원이 있는 그룹은 삭제할 수 없습니다."})")
                    .toUtf8(),
                "application/json"));
        bool called = false;
        f->api->deleteGroup({4}, QStringLiteral("D"),
                            [&](const marvik::data::ResultCommon &) { called = true; });
        QVERIFY(f->settle());
        // The failure is in the envelope's resultCode, and that is enough to keep the result
        // callback from running and to send the message to the UI instead.
        QVERIFY(!called);
        QCOMPARE(f->ui.log(), QStringList{QStringLiteral("error:그룹원이 있는 그룹은 삭제할 수 없습니다.")});
        QCOMPARE(f->ui.busyShown, 1);
    }

    // Sends fields and files mixed in one form and compares what the server parsed: part names in
    // order, field text, file names and raw bytes.
    void multipartForm() {
        QTemporaryDir files;
        const QString picture = files.filePath(QStringLiteral("사진 1.png"));
        const QString second = files.filePath(QStringLiteral("b.jpg"));
        // The length 8 is given because the data holds a zero byte; without it the array would end
        // after "\r\n", at 6 bytes. The zero shows that file content is sent as binary and not as
        // a C string.
        for (const auto &[path, bytes] : {std::pair{picture, QByteArray("\x89PNG\r\n\x00\x01", 8)},
                                          std::pair{second, QByteArray("JPEGDATA")}}) {
            // Lives for one pass of the loop, so the file is closed and its bytes written out
            // before the form is sent.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        f->server->script("POST", QStringLiteral("/message/send"),
                          Reply::envelope(QStringLiteral("000"), QStringLiteral("ok"), "[]"));
        MultipartForm form;
        form.addField(QStringLiteral("callback"), QString::fromLatin1(ApiFixture::lineNumber));
        form.addField(QStringLiteral("msg"), QStringLiteral("안녕하세요 a+b&c"));
        form.addField(QStringLiteral("recvInfoLst"), QStringLiteral("01011112222,01033334444"));
        // An empty field still becomes a part of its own; it is expected in the list of names
        // below.
        form.addField(QStringLiteral("fileIdLst"), QString());
        form.addFile(QStringLiteral("uploadFile"), picture);
        form.addFile(QStringLiteral("uploadFile"), second);
        // Added after the files on purpose of order: the list of names below expects this part
        // last, so fields must not be gathered in front of the files.
        form.addField(QStringLiteral("messageRoomType"), QStringLiteral("GROUP"));
        int called = 0;
        f->api->sendMessage([&](const marvik::data::ResultSendMessage &) { ++called; }, form);
        QVERIFY(f->settle());
        QCOMPARE(called, 1);
        const RecordedRequest r = f->server->lastRequest();
        // Checked before the parts are used, since they mean little if the body could not be
        // parsed.
        QVERIFY2(r.multipartError.isEmpty(), qPrintable(r.multipartError));
        // A boundary of just letters and digits needs no quotes in the header.
        static const QRegularExpression contentType(
            QStringLiteral("^multipart/form-data; boundary=[A-Za-z0-9]+$"));
        QVERIFY2(contentType.match(QString::fromLatin1(r.header("content-type"))).hasMatch(),
                 r.header("content-type"));
        QCOMPARE(r.header("Authorization"), QByteArray(ApiFixture::token));
        QStringList names;
        for (const auto &p : r.parts)
            names << QString::fromLatin1(p.name);
        QCOMPARE(names, (QStringList{QStringLiteral("callback"), QStringLiteral("msg"),
                                     QStringLiteral("recvInfoLst"), QStringLiteral("fileIdLst"),
                                     QStringLiteral("uploadFile"), QStringLiteral("uploadFile"),
                                     QStringLiteral("messageRoomType")}));
        QCOMPARE(QString::fromUtf8(r.part("msg")->data), QStringLiteral("안녕하세요 a+b&c"));
        // A file name would mark the part as an upload, so plain fields must not carry one.
        QVERIFY(!r.part("msg")->hasFileName);
        const auto uploads = r.partsNamed("uploadFile");
        // Just the last path segment is sent, with its Korean letters and blank intact; the
        // temporary directory stays out of the request.
        QCOMPARE(uploads[0].fileName, QStringLiteral("사진 1.png"));
        QCOMPARE(uploads[0].contentType, QByteArray("image"));
        QCOMPARE(uploads[0].data, QByteArray("\x89PNG\r\n\x00\x01", 8));
        QCOMPARE(uploads[1].fileName, QStringLiteral("b.jpg"));
        QCOMPARE(uploads[1].data, QByteArray("JPEGDATA"));
    }

    void multipartFileNameIsTheLastSegment() {
        QTemporaryDir files;
        // The quote sits inside a name that the part header itself puts in quotes, so it must be
        // escaped on the way out and come back as the same 7 characters.
        const QString path = files.filePath(QStringLiteral("a\"b.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        // Closing writes the byte to disk before the client opens the same path.
        file.close();
        f->server->script("POST", QStringLiteral("/message/reservation-cancel"),
                          Reply::envelope(QStringLiteral("000"), QStringLiteral("ok")));
        MultipartForm form;
        form.addField(QStringLiteral("messageSeq"), QStringLiteral("9"));
        form.addFile(QStringLiteral("uploadFile"), path);
        f->api->reserveCancel([](const marvik::data::ResultCommon &) {}, form);
        QVERIFY(f->settle());
        const RecordedRequest r = f->server->lastRequest();
        QVERIFY2(r.multipartError.isEmpty(), qPrintable(r.multipartError));
        QCOMPARE(r.part("uploadFile")->fileName, QStringLiteral("a\"b.png"));
        QCOMPARE(r.part("messageSeq")->data, QByteArray("9"));
    }

    // The form names a file in a directory that does not exist. The whole message is given up,
    // including its readable text field: no request goes out, the callback does not run, and one
    // popup names the file.
    void unreadableAttachmentSendsNothing() {
        MultipartForm form;
        form.addField(QStringLiteral("msg"), QStringLiteral("x"));
        form.addFile(QStringLiteral("uploadFile"), QStringLiteral("/nonexistent/dir/gone.png"));
        int called = 0;
        f->api->sendMessage([&](const marvik::data::ResultSendMessage &) { ++called; }, form);
        QVERIFY(f->settle());
        QCOMPARE(called, 0);
        QVERIFY(f->server->requests().isEmpty());
        // Comes before the calls to first(), which needs a list that is not empty.
        QCOMPARE(f->ui.shown.size(), 1);
        QCOMPARE(f->ui.shown.first().kind, RecordingApiReplyUi::Kind::ErrorPopup);
        QVERIFY(f->ui.shown.first().message.contains(QStringLiteral("gone.png")));
    }

    // Code 123 is not the success code 000, but both callbacks raise the same counter, so a call
    // on either path is noticed.
    void repliesOfAnEndedSessionAreDropped() {
        Reply late = Reply::envelope(QStringLiteral("123"), QStringLiteral("late"));
        late.delay = 300ms;
        f->server->script("GET", QStringLiteral("/t"), late);
        int calls = 0;
        RequestOptions options;
        options.onFail = [&](const ApiReply &) { ++calls; };
        f->api->cget(
            QStringLiteral("/t"), true, [&](const ApiReply &) { ++calls; }, options);
        // Makes sure the request has reached the server before the session ends; the 300 ms delay
        // then leaves the reply outstanding at that moment.
        QVERIFY(f->server->waitForRequests(1));
        APIBaseController::endSession();
        QVERIFY(f->settle());
        QCOMPARE(calls, 0);
        QVERIFY(f->ui.shown.isEmpty());
        // The busy indicator was shown once and is no longer open, so dropping the reply must
        // still close it.
        QCOMPARE(f->ui.busyShown, 1);
        QVERIFY(f->ui.openBusy.isEmpty());
    }

    void destroyedClientCallsNobody() {
        Reply late = Reply::envelope(QStringLiteral("000"), QStringLiteral("late"));
        late.delay = 300ms;
        f->server->script("GET", QStringLiteral("/t"), late);
        int calls = 0;
        f->api->cget(QStringLiteral("/t"), true, [&](const ApiReply &) { ++calls; });
        QVERIFY(f->server->waitForRequests(1));
        // Removes the client while its request is waiting. The fixture's pointer is cleared right
        // after, as it would otherwise refer to a client that is gone.
        QVERIFY(Get::remove<APIController>());
        f->api = nullptr;
        // The fixed 500 ms outlasts the 300 ms delay, so a late reply would have had time to reach
        // the callback.
        QTest::qWait(500);
        QCOMPARE(calls, 0);
        QVERIFY(f->ui.openBusy.isEmpty());
    }

    void callbackOfAClosedScreenDoesNotRun() {
        Reply late = Reply::envelope(QStringLiteral("000"), QStringLiteral("ok"), R"({"user":null})");
        late.delay = 200ms;
        f->server->script("GET", QStringLiteral("/user/info"), late);
        // Stands in for a screen: a plain QObject is enough, since whileAlive ties the callback to
        // the object's lifetime.
        auto screen = std::make_unique<QObject>();
        int calls = 0;
        f->api->getUserInfo(whileAlive(screen.get(), [&](const marvik::data::ResultUser &) { ++calls; }));
        // The control case. This callback is tied to the test object, which stays alive, so a
        // count of 1 shows that replies did arrive and that just the closed screen's callback was
        // held back.
        f->api->getUserInfo(whileAlive(this, [&](const marvik::data::ResultUser &) { ++calls; }));
        // Destroyed within the 200 ms delay, so while both requests are still open.
        screen.reset();
        QVERIFY(f->settle());
        QCOMPARE(calls, 1);
    }

    void credentialsNeverReachTheConsole() {
        QStringList lines;
        setConsoleSink([&](const QString &line) { lines << line; });
        const QString password = QStringLiteral("pw-Secret-77");
        // The two calls fail in different ways, login by a body that breaks off and the password
        // check by the time limit, so the output of both failure paths is collected.
        f->server->script("POST", QStringLiteral("/authorize/pc-user"),
                          Reply::cutMidBody(R"({"resultCode":"000"})"));
        f->server->script("GET", QStringLiteral("/user/password-confirm"), Reply::noAnswer());
        f->api->setTimeLimit(500ms);
        f->api->login(
            QStringLiteral("01012345678"), [](const marvik::data::ResultUser &) {}, password);
        f->api->checkPassword([](const marvik::data::ResultCommon &) {}, password);
        QVERIFY(f->settle(15000));
        setConsoleSink({});
        // Without this check an empty list would let the loop below pass without examining
        // anything.
        QVERIFY(!lines.isEmpty());
        for (const QString &line : lines) {
            QVERIFY2(!line.contains(password), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("tok-1")), qPrintable(line));
        }
    }
};

QTEST_MAIN(TstApiTransport)
#include "tst_api_transport.moc"
