// The reply rules of the client, over HTTPS against the sandbox.
#include "api_fixture.h"

#include "util/widgets/util.h"

#include <stdexcept>

using namespace marvik::sandbox;

namespace {

// How the scripted exchange ends, apart from the resultCode in the body. The data table stores it
// as an int and matrix() casts it back.
enum class Status { Ok, ServerError, NoReply };

// What one request left behind. The callbacks in run() fill the lists and counters while the
// request is in flight, and shown is copied from the UI log at the end.
struct Outcome {
    QStringList shown;
    int successes = 0;
    QStringList failCodes; // resultCode of each reply the failure callback got ("9999" for the substitute)
    // Runs parallel to failCodes, with one entry for each call of the failure callback.
    QList<bool> failHadStatus;
    // Number of UI entries already present when the failure callback was entered, which makes the
    // order of popup and callback testable.
    QList<int> shownBeforeFail;
};

// Returns "?" for a body that is not an object, or whose resultCode is absent or not a string.
// Reading such a body directly could throw inside the failure callback, and a throw there makes
// the client call it again with the substitute, which would distort the recorded list.
QString codeOf(const ApiReply &reply) {
    const auto *object = reply.object();
    if (!object || !object->contains("resultCode") || !(*object)["resultCode"].is_string())
        return QStringLiteral("?");
    return QString::fromStdString((*object)["resultCode"].get<std::string>());
}

} // namespace

// Each test scripts a reply on the fixture's server, sends a request through the client, waits in
// settle() for it to finish, then compares what the fake UI, handover and launcher recorded. Most
// tests go through run(); those for PUT, DELETE and overlapping requests call the client directly.
class TstApiReplyRules : public QObject {
    Q_OBJECT
private:
    // Created once in initTestCase() and used for the fixture of every test. It is declared before
    // f, so it is destroyed after it.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<ApiFixture> f;

    // Sends one GET for /t and returns what happened. The caller must script /t first. The
    // callbacks hold references to locals of this function, so the request has to finish before it
    // returns.
    Outcome run(bool isErrorShow, bool withFail, ReplyCallback onSuccess = {},
                ReplyCallback onFailExtra = {}) {
        Outcome out;
        RequestOptions options;
        options.headers = {{"Authorization", ApiFixture::token}};
        // Without withFail, onFail keeps its default, so the rows also cover a caller that gives
        // no failure callback.
        if (withFail)
            options.onFail = [&](const ApiReply &reply) {
                out.shownBeforeFail << int(f->ui.shown.size());
                out.failCodes << codeOf(reply);
                out.failHadStatus << reply.statusCode.has_value();
                // Runs after the recording, so a callback that throws still leaves its call in the
                // lists.
                if (onFailExtra)
                    onFailExtra(reply);
            };
        f->api->cget(
            QStringLiteral("/t"), isErrorShow,
            [&](const ApiReply &reply) {
                // Counted before onSuccess runs, because onSuccess may throw.
                ++out.successes;
                if (onSuccess)
                    onSuccess(reply);
            },
            options);
        // QVERIFY leaves the enclosing function with a plain return, which does not compile in a
        // function returning Outcome, hence the void lambda. On failure only the lambda is left:
        // the test is marked failed, but run() still goes on and returns.
        [&] { QVERIFY(f->settle()); }();
        // Read only after settling, since error popups are posted and appear later than the
        // failure callback.
        out.shown = f->ui.log();
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        // When this fails, Qt Test runs none of the test functions, so init() does not dereference
        // a null ca.
        QVERIFY(ca);
    }
    // Qt Test calls this before every data row, not just every test function. The exact counts,
    // such as one busy indicator shown, rely on starting from a new fixture.
    void init() { f = std::make_unique<ApiFixture>(*ca); }
    void cleanup() { f.reset(); }

    // Builds 3 statuses x 5 codes x 2 x 2 flags = 60 rows and derives each expectation from the
    // rules below.
    void matrix_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("isErrorShow");
        QTest::addColumn<bool>("withFail");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("successes");
        QTest::addColumn<QStringList>("failCodes");

        // Must stay equal to the message in matrix(): the expected log entries are built from this
        // one, the scripted reply from the other.
        const QString msg = QStringLiteral("서버 메시지");
        const QMap<Status, QString> statusNames{{Status::Ok, QStringLiteral("200")},
                                                {Status::ServerError, QStringLiteral("500")},
                                                {Status::NoReply, QStringLiteral("none")}};
        for (const Status status : {Status::Ok, Status::ServerError, Status::NoReply}) {
            for (const QString &code : {QStringLiteral("000"), QStringLiteral("700"), QStringLiteral("302"),
                                        QStringLiteral("150"), QStringLiteral("123")}) {
                for (const bool errors : {true, false}) {
                    for (const bool withFail : {true, false}) {
                        QStringList shown;
                        int successes = 0;
                        QStringList failCodes;
                        // The code in the body plays no part here. Even a 500 with "000" expects
                        // no success, one "internal" entry if errors are shown, and "9999" for the
                        // failure callback.
                        if (status != Status::Ok) {
                            if (errors)
                                shown << QStringLiteral("internal");
                            if (withFail)
                                failCodes << QStringLiteral("9999");
                        } else if (code == QStringLiteral("000")) {
                            successes = 1;
                        } else if (code == QStringLiteral("700") || code == QStringLiteral("302")) {
                            // Shown whatever isErrorShow says, and the failure callback is not
                            // called: failCodes stays empty even with withFail. The same holds for
                            // the points popup.
                            shown << QStringLiteral("restart:") + msg;
                        } else if (code == QStringLiteral("150")) {
                            shown << QStringLiteral("points:") + msg;
                        } else {
                            // For other codes the popup and the callback are independent:
                            // isErrorShow decides the first, withFail the second. Code 123 with
                            // both set gives "error:" plus the message, and "123" in failCodes.
                            if (errors)
                                shown << QStringLiteral("error:") + msg;
                            if (withFail)
                                failCodes << code;
                        }
                        const QString name = QStringLiteral("%1 %2 errors=%3 onFail=%4")
                                                 .arg(statusNames[status], code)
                                                 .arg(errors)
                                                 .arg(withFail);
                        QTest::newRow(qPrintable(name))
                            << int(status) << code << errors << withFail << shown << successes << failCodes;
                    }
                }
            }
        }
    }
    void matrix() {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, isErrorShow);
        QFETCH(bool, withFail);
        QFETCH(QStringList, shown);
        QFETCH(int, successes);
        QFETCH(QStringList, failCodes);

        const QString message = QStringLiteral("서버 메시지");
        switch (Status(status)) {
        case Status::Ok:
            f->server->script("GET", QStringLiteral("/t"), Reply::envelope(code, message));
            break;
        case Status::ServerError:
            // A 500 carrying an envelope is still a failure: its message is never shown.
            f->server->script("GET", QStringLiteral("/t"), Reply::envelope(code, message, "null", 500));
            break;
        case Status::NoReply:
            // The scripted text is a whole success envelope whatever the row's code, so a client
            // that trusted a broken-off reply would show up as an unexpected success.
            f->server->script("GET", QStringLiteral("/t"),
                              Reply::cutMidBody(R"({"resultCode":"000","resultMessage":"x"})"));
            break;
        }
        const Outcome out = run(isErrorShow, withFail);
        QCOMPARE(out.shown, shown);
        QCOMPARE(out.successes, successes);
        QCOMPARE(out.failCodes, failCodes);
        // The server's reply keeps its status; the substitute has none.
        for (const bool hadStatus : out.failHadStatus)
            QCOMPARE(hadStatus, Status(status) == Status::Ok);
        // The failure callback runs before the posted error popup shows; the internal-error toast is at once.
        for (const int before : out.shownBeforeFail)
            QCOMPARE(before, Status(status) == Status::Ok ? 0 : int(isErrorShow));
        // One request opens exactly one indicator, and it must be closed again on every path, by
        // an id the UI knows.
        QCOMPARE(f->ui.busyShown, 1);
        QVERIFY(f->ui.openBusy.isEmpty());
        QCOMPARE(f->ui.unknownBusyClosed, 0);
    }

    void restartConfirmReturnsToIntro_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("700") << "700";
        QTest::newRow("302") << "302";
    }
    void restartConfirmReturnsToIntro() {
        QFETCH(QString, code);
        f->server->script("GET", QStringLiteral("/t"),
                          Reply::envelope(code, QStringLiteral("다른 PC에서 로그인")));
        // Errors are hidden here, yet the restart popup must still appear.
        run(false, true);
        // Also guards first() below, which must not be called on an empty list.
        QCOMPARE(f->ui.shown.size(), 1);
        // The popup alone changes nothing; the handover starts only on confirmation.
        QCOMPARE(f->handover.toIntro, 0);
        f->ui.shown.first().onConfirm();
        QCOMPARE(f->handover.restarts, 1);
        // The session ends before the intro returns, so that no late reply shows over it.
        QCOMPARE(f->handover.steps,
                 (QStringList{QStringLiteral("endSession"), QStringLiteral("returnToIntro")}));
    }

    void pointsConfirmOpensThePointsPage() {
        f->server->script("GET", QStringLiteral("/t"),
                          Reply::envelope(QStringLiteral("150"), QStringLiteral("포인트가 부족합니다")));
        const Outcome out = run(true, true);
        QCOMPARE(out.shown, QStringList{QStringLiteral("points:포인트가 부족합니다")});
        QVERIFY(f->launcher.launched.isEmpty());
        f->ui.shown.first().onConfirm();
        // The expected address comes from the same helper the program offers, so this pins down
        // which page opens, not how its address is built.
        QCOMPARE(f->launcher.launched, QList<QUrl>{Util::marvikPageUrl(QStringLiteral("point"))});
    }

    // Two of these bodies are valid JSON but not objects. The string "000" matters most: it looks
    // like the success code but must not count as one.
    void bodyNotAJsonObjectRunsNothing_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("array") << QByteArray("application/json") << QByteArray("[1,2]");
        QTest::newRow("text") << QByteArray("text/plain") << QByteArray("OK");
        QTest::newRow("broken json") << QByteArray("application/json") << QByteArray(R"({"resultCode":)");
        QTest::newRow("empty") << QByteArray("application/json") << QByteArray();
        QTest::newRow("string") << QByteArray("application/json") << QByteArray(R"("000")");
    }
    void bodyNotAJsonObjectRunsNothing() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        f->server->script("GET", QStringLiteral("/t"), Reply::text(body, contentType));
        // Errors are shown and a failure callback is set, so the empty results below are not
        // merely due to switched-off reporting.
        const Outcome out = run(true, true);
        QCOMPARE(out.shown, QStringList());
        QCOMPARE(out.successes, 0);
        QCOMPARE(out.failCodes, QStringList());
    }

    void missingMessage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("isErrorShow");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("failCodes");
        // With errors shown the popup cannot be built: the substitute goes to the failure callback.
        QTest::newRow("123 errors shown") << "123" << true << QStringList{QStringLiteral("internal")}
                                          << QStringList{QStringLiteral("9999")};
        // No popup has to be built, so the missing message does no harm and the callback gets the
        // server's own reply.
        QTest::newRow("123 errors hidden")
            << "123" << false << QStringList() << QStringList{QStringLiteral("123")};
        // With no message these codes end in silence: no popup, no toast and no callback, although
        // errors are shown.
        QTest::newRow("700") << "700" << true << QStringList() << QStringList();
        QTest::newRow("302") << "302" << true << QStringList() << QStringList();
        QTest::newRow("150") << "150" << true << QStringList() << QStringList();
    }
    void missingMessage() {
        QFETCH(QString, code);
        QFETCH(bool, isErrorShow);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, failCodes);
        f->server->script("GET", QStringLiteral("/t"),
                          Reply::json(QStringLiteral(R"({"resultCode":"%1"})").arg(code).toUtf8()));
        const Outcome out = run(isErrorShow, true);
        QCOMPARE(out.shown, shown);
        QCOMPARE(out.failCodes, failCodes);
        QCOMPARE(out.successes, 0);
    }

    void throwingCallbacks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("isErrorShow");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("failCodes");
        // An exception from the success callback is handled like a failed request: the failure
        // callback gets the substitute, and the toast depends on isErrorShow.
        QTest::newRow("success throws, errors shown")
            << "000" << true << QStringList{QStringLiteral("internal")}
            << QStringList{QStringLiteral("9999")};
        QTest::newRow("success throws, errors hidden")
            << "000" << false << QStringList() << QStringList{QStringLiteral("9999")};
        // The failure callback that throws on the server's reply runs again with the substitute.
        QTest::newRow("failure throws")
            << "123" << false << QStringList() << QStringList{QStringLiteral("123"), QStringLiteral("9999")};
    }
    void throwingCallbacks() {
        QFETCH(QString, code);
        QFETCH(bool, isErrorShow);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, failCodes);
        f->server->script("GET", QStringLiteral("/t"), Reply::envelope(code, QStringLiteral("m")));
        // The failure callback throws a plain int, so catching std::exception alone would not be
        // enough. It throws on the substitute too, and the expected lists end at "9999": the
        // substitute is delivered once and not retried.
        const Outcome out = run(
            isErrorShow, true, [](const ApiReply &) { throw std::runtime_error("screen failed"); },
            [](const ApiReply &) { throw 42; });
        QCOMPARE(out.shown, shown);
        QCOMPARE(out.failCodes, failCodes);
    }

    void putAlwaysShowsErrors() {
        f->server->script("PUT", QStringLiteral("/t"),
                          Reply::envelope(QStringLiteral("123"), QStringLiteral("저장 실패")));
        bool failed = false;
        RequestOptions options;
        options.onFail = [&](const ApiReply &) { failed = true; };
        // Unlike cget, this call passes no isErrorShow flag, and the popup is expected all the
        // same.
        f->api->cput(
            QStringLiteral("/t"), QString(), [](const ApiReply &) {}, options);
        QVERIFY(f->settle());
        QCOMPARE(f->ui.log(), QStringList{QStringLiteral("error:저장 실패")});
        QVERIFY(failed);
    }

    void deleteRules_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("successes");
        QTest::newRow("000") << QByteArray(R"({"resultCode":"000","resultMessage":"ok"})") << 200
                             << QStringList() << 1;
        QTest::newRow("123") << QByteArray(R"({"resultCode":"123","resultMessage":"안 돼요"})") << 200
                             << QStringList{QStringLiteral("error:안 돼요")} << 0;
        // Same rule as in missingMessage() with errors shown: a popup without text becomes the
        // internal-error toast.
        QTest::newRow("123 no message")
            << QByteArray(R"({"resultCode":"123"})") << 200 << QStringList{QStringLiteral("internal")} << 0;
        QTest::newRow("700") << QByteArray(R"({"resultCode":"700","resultMessage":"만료"})") << 200
                             << QStringList{QStringLiteral("restart:만료")} << 0;
        QTest::newRow("150") << QByteArray(R"({"resultCode":"150","resultMessage":"충전"})") << 200
                             << QStringList{QStringLiteral("points:충전")} << 0;
        // The status wins over the envelope, so the log holds "internal" and not "error:x".
        QTest::newRow("500") << QByteArray(R"({"resultCode":"123","resultMessage":"x"})") << 500
                             << QStringList{QStringLiteral("internal")} << 0;
    }
    void deleteRules() {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QStringList, shown);
        QFETCH(int, successes);
        f->server->script("DELETE", QStringLiteral("/t"), Reply::json(reply, status));
        int got = 0;
        f->api->cdelete2(QStringLiteral("/t"), QStringLiteral("{}"), {}, [&](const ApiReply &) { ++got; });
        QVERIFY(f->settle());
        QCOMPARE(f->ui.log(), shown);
        QCOMPARE(got, successes);
        QCOMPARE(f->ui.busyShown, 1);
    }

    void overlappingRequestsCloseTheirOwnBusyIndicator() {
        using namespace std::chrono_literals;
        Reply slow = Reply::envelope(QStringLiteral("000"), QStringLiteral("slow"));
        // Long enough for the fast reply to overtake, although its request is sent second.
        slow.delay = 800ms;
        f->server->script("GET", QStringLiteral("/slow"), slow);
        f->server->script("GET", QStringLiteral("/fast"),
                          Reply::envelope(QStringLiteral("000"), QStringLiteral("fast")));
        QStringList order;
        QList<int> openWhenDone;
        f->api->cget(QStringLiteral("/slow"), true, [&](const ApiReply &) {
            order << QStringLiteral("slow");
            // Sampled inside the callback, so it shows whether the request's own indicator was
            // closed before its callback ran. Two are open at first; the fast callback sees 1 and
            // the slow one sees 0.
            openWhenDone << int(f->ui.openBusy.size());
        });
        f->api->cget(QStringLiteral("/fast"), true, [&](const ApiReply &) {
            order << QStringLiteral("fast");
            openWhenDone << int(f->ui.openBusy.size());
        });
        // Checked before settle(), so both indicators must be open as soon as the calls return.
        QCOMPARE(f->ui.openBusy.size(), 2);
        QVERIFY(f->settle());
        QCOMPARE(order, (QStringList{QStringLiteral("fast"), QStringLiteral("slow")}));
        // The fast reply closed its own indicator while the slow one stayed open.
        QCOMPARE(openWhenDone, (QList<int>{1, 0}));
        QCOMPARE(f->ui.unknownBusyClosed, 0);
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TstApiReplyRules)
#include "tst_api_reply_rules.moc"
