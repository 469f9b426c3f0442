// Sends against the seeded stand-in through the real client: a send the server took whose record
// does not read still counts as sent, attachments over the size limit are refused when picked
// and again at the send, and named, and an attachment is streamed into the upload byte for byte.
#include "compose_fixture.h"
#include "conversation_fixture.h"
#include "scoped.h"

#include "ui/custom/custom_text_field.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_services.h"
#include "util/app_settings.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;

namespace {

// The number is also the last part of the room id. openRoom passes both to the screen, so they
// have to keep naming the same conversation.
const QString room = QStringLiteral("R-101-01056780002");
const QString roomNumber = QStringLiteral("01056780002");

} // namespace

class TstSendsCompose : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<ComposeFixture> compose;
    std::unique_ptr<ConversationFixture> f;
    // Keeps the replaced MessageServices in place while a test runs. Its callback captures this
    // suite and counts into listInits.
    std::unique_ptr<Scoped<MessageServices>> hooks;
    QTemporaryDir dir;
    int listInits = 0;

    // The hooks go in before the screen opens, so a call made during the opening would be counted
    // too. A first page that does not come within 5 seconds gives only a warning; the screen is
    // still returned and the test's own checks decide.
    MessageDetail *openRoom() {
        f = std::make_unique<ConversationFixture>(*ca);
        MessageServices services;
        services.initMessageList = [this] { ++listInits; };
        hooks = std::make_unique<Scoped<MessageServices>>(std::move(services));
        MessageDetail *screen =
            f->open({{QStringLiteral("roomId"), room}, {QStringLiteral("opponentNumber"), roomNumber}});
        // The opening's own page 1.
        if (!QTest::qWaitFor(
                [&] { return f->details().size() == 1 && !screen->controller()->messageList.isLoading(); },
                5000))
            qWarning("the conversation's first page never came");
        return screen;
    }
    // WriteOnly truncates, so a name used again by the next data row starts empty. The file is
    // closed when the function returns, so its bytes are on disk before anyone reads the returned
    // full path.
    QString file(const QString &name, const QByteArray &bytes) {
        QFile out(dir.filePath(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write the fixture file");
        return out.fileName();
    }
    QList<RecordedRequest> sends() const {
        return f->api.server->requestsTo(QStringLiteral("/message/send"));
    }
    static void type(MessageDetail *screen, const QString &text) {
        screen->inputRow()->input()->setText(text);
    }
    // Copies the current settings and changes one field, so the other settings survive. The result
    // is global to the process, which is why cleanup sets the limit back.
    static void setLimitKiB(int kib) {
        AppSettings settings = AppSettings::current();
        settings.attachmentMaxKiB = kib;
        AppSettings::setCurrent(settings);
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void cleanup() {
        // The conversation is destroyed before the hooks, so its screen never outlives the
        // replaced services.
        f.reset();
        hooks.reset();
        compose.reset();
        listInits = 0;
        // The limit comes from a freshly built AppSettings, which is the default and not whatever
        // a test left behind.
        setLimitKiB(AppSettings().attachmentMaxKiB);
    }

    // The message went out: nothing invites the teacher to send a second, billed copy.
    void takenWithAnUnreadableRecordCountsAsSent_data() {
        QTest::addColumn<QByteArray>("resultData");
        QTest::newRow("an object for the list") << QByteArray(R"({"data": []})");
        QTest::newRow("a list of texts") << QByteArray(R"(["x"])");
        QTest::newRow("a wrong type inside") << QByteArray(R"([{"data": [{"roomId": 7}]}])");
    }
    void takenWithAnUnreadableRecordCountsAsSent() {
        QFETCH(QByteArray, resultData);
        MessageDetail *screen = openRoom();
        MessageDetailController *c = screen->controller();
        const QString picture = file(QStringLiteral("p.png"), "PNG");
        // The path is set directly on the list, past the picker and its size check, since only the
        // send matters here.
        c->attachments.attachments.set({picture});
        type(screen, QStringLiteral("한 번만 가야 할 문자"));
        f->api.server->scriptOnce("POST", QStringLiteral("/message/send"),
                                  Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), resultData));
        c->sendMessage();
        // The request count alone would already hold while the reply is on its way; sending()
        // turning false shows that the reply was handled.
        QTRY_VERIFY_WITH_TIMEOUT(sends().size() == 1 && !c->sending(), 5000);
        QVERIFY(screen->inputRow()->input()->text().isEmpty());
        QVERIFY(c->attachments.isEmpty());
        QCOMPARE(c->roomId, room);
        // The conversation reloads, quietly, and so does the message list.
        QTRY_COMPARE_WITH_TIMEOUT(f->details().size(), 2, 5000);
        QCOMPARE(f->details().last().queryValue(QStringLiteral("roomId")), room);
        QCOMPARE(listInits, 1);
        QVERIFY(f->api.ui.shown.isEmpty());
        // Nothing is left to send again.
        c->sendMessage();
        // A request that must not happen cannot be waited for, so a short pause gives a wrong
        // second send time to arrive before the count.
        QTest::qWait(100);
        QCOMPARE(sends().size(), 1);
    }

    void overTheLimitIsRefusedByName_data() {
        QTest::addColumn<int>("source");
        QTest::newRow("album") << 0;
        QTest::newRow("camera") << 1;
        QTest::newRow("files") << 2;
    }
    // The limit is inclusive: at 1 KiB the file of 1024 bytes is kept and the one of 1025 is
    // refused. The album offers the small file first and the files dialog the large one first, so
    // a refusal must neither drop what came before it nor stop what follows. The camera offers
    // only the large picture, so its list stays empty.
    void overTheLimitIsRefusedByName() {
        QFETCH(int, source);
        compose = std::make_unique<ComposeFixture>();
        setLimitKiB(1);
        MessageAttachments attachments;
        const QString small = file(QStringLiteral("small.png"), QByteArray(1024, 's'));
        const QString large = file(QStringLiteral("큰 사진.png"), QByteArray(1025, 'l'));
        if (source == 0) {
            compose->picker->images = {{small, large}};
            attachments.getImage();
        } else if (source == 1) {
            compose->picker->pictures = {large};
            attachments.getCamera();
        } else {
            compose->picker->files = {QStringList{large, small}};
            attachments.getFiles();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!compose->topPopupMessage().isEmpty(), 3000);
        const QString message = compose->topPopupMessage();
        QVERIFY2(message.contains(QStringLiteral("큰 사진.png")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("1KB")), qPrintable(message));
        QVERIFY(!message.contains(QStringLiteral("small.png")));
        QCOMPARE(attachments.attachments(), source == 1 ? QStringList() : QStringList{small});
    }

    // A file that grew past the limit after it was picked is refused at the send, by name;
    // nothing goes out and nothing the teacher chose or typed is lost.
    void grownAfterThePickIsRefusedAtTheSend() {
        MessageDetail *screen = openRoom();
        MessageDetailController *c = screen->controller();
        setLimitKiB(1);
        const QString log = file(QStringLiteral("출석부.txt"), QByteArray(1024, 'a'));
        // At 1024 bytes the file is exactly on the limit, so the single byte appended below is
        // what takes it over.
        c->attachments.attachments.set({log});
        QFile grow(log);
        QVERIFY(grow.open(QIODevice::Append));
        QCOMPARE(grow.write("b"), 1);
        // Closing writes the buffered byte to disk; without it the send could still measure 1024
        // bytes.
        grow.close();
        type(screen, QStringLiteral("출석부 보냅니다"));
        c->sendMessage();
        QTRY_VERIFY_WITH_TIMEOUT(!topPopupMessage(f->navigator).isEmpty(), 3000);
        const QString message = topPopupMessage(f->navigator);
        QVERIFY2(message.contains(QStringLiteral("출석부.txt")), qPrintable(message));
        QVERIFY(!c->sending());
        QCOMPARE(c->attachments.attachments(), QStringList{log});
        QCOMPARE(screen->inputRow()->input()->text(), QStringLiteral("출석부 보냅니다"));
        // The client settles before the count, so a send still under way would not be missed.
        f->api.settle();
        QCOMPARE(sends().size(), 0);
    }

    // Streamed from the file: the stand-in receives every byte, none changed.
    void underTheLimitIsStreamedWhole() {
        MessageDetail *screen = openRoom();
        MessageDetailController *c = screen->controller();
        // The 17 extra bytes make 3145745 in all, not a round multiple of a buffer size, so a lost
        // last piece would show. The fixed seed gives the same bytes on each run.
        QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
        QRandomGenerator generator(45);
        for (char &b : bytes)
            b = char(generator.bounded(256));
        const QString big = file(QStringLiteral("scan.pdf"), bytes);
        const QString notes = file(QStringLiteral("notes.txt"), "short notes");
        c->attachments.attachments.set({big, notes});
        type(screen, QStringLiteral("파일 두 개"));
        c->sendMessage();
        QTRY_VERIFY_WITH_TIMEOUT(sends().size() == 1 && !c->sending(), 10000);
        const auto files = sends().first().partsNamed("uploadFile");
        QCOMPARE(files.size(), 2);
        QCOMPARE(files[0].fileName, QStringLiteral("scan.pdf"));
        // The sizes are compared first, so a short upload fails with two numbers; the contents go
        // through QVERIFY, which does not try to print megabytes.
        QCOMPARE(files[0].data.size(), bytes.size());
        QVERIFY(files[0].data == bytes);
        QCOMPARE(files[1].data, QByteArray("short notes"));
        QVERIFY(c->attachments.isEmpty());
    }
};

QTEST_MAIN(TstSendsCompose)
#include "tst_sends_compose.moc"
