// Sending from the conversation on the real REST client against the seeded stand-in: the form's
// fields and files, a refused send that keeps what was written, a blank text, Enter during a send.
#include "../conversation/conversation_fixture.h"

#include "ui/custom/custom_text_field.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_services.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace marvik::sandbox;
using namespace std::chrono_literals;

namespace {

const QString number = QStringLiteral("01077778888");

} // namespace

class TstComposeSend : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<ConversationFixture> f;
    std::unique_ptr<ScopedMessageServices> hooks;
    QTemporaryDir dir;

    MessageDetail *openNewNumber() {
        f = std::make_unique<ConversationFixture>(*ca);
        f->api.preference->setCurrentUserLine(QStringLiteral("05071234567"));
        hooks = std::make_unique<ScopedMessageServices>(MessageServices{});
        return f->open({{"opponentNumber", number}});
    }
    QString file(const QString &name, const QByteArray &bytes) {
        QFile out(dir.filePath(name));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return out.fileName();
    }
    QList<RecordedRequest> sends() const {
        return f->api.server->requestsTo(QStringLiteral("/message/send"));
    }
    static void type(MessageDetail *screen, const QString &text) {
        screen->inputRow()->input()->setText(text);
    }

private Q_SLOTS:
    void initTestCase() { ca = TestCa::create(); }
    void cleanup() {
        f.reset();
        hooks.reset();
    }

    void fieldsInOrderWithFiles() {
        MessageDetail *screen = openNewNumber();
        MessageDetailController *c = screen->controller();
        const QString picture = file(QStringLiteral("photo.png"), "PNGDATA");
        const QString notes = file(QStringLiteral("notes.txt"), "some notes");
        c->attachments.attachments.set({picture, notes});
        type(screen, QStringLiteral("  안녕하세요\n"));
        c->sendMessage();
        QVERIFY(QTest::qWaitFor([&] { return sends().size() == 1 && !c->sending(); }, 5000));
        const RecordedRequest r = sends().first();
        QList<QByteArray> names;
        for (const auto &p : r.parts)
            names << p.name;
        QCOMPARE(names, (QList<QByteArray>{"callback", "msg", "recvInfoLst", "fileIdLst", "uploadFile",
                                           "uploadFile", "messageRoomType"}));
        QCOMPARE(QString::fromUtf8(r.part("msg")->data), QStringLiteral("안녕하세요"));
        QCOMPARE(QString::fromUtf8(r.part("recvInfoLst")->data), number);
        QCOMPARE(QString::fromUtf8(r.part("messageRoomType")->data), QStringLiteral("PERSONAL"));
        const auto files = r.partsNamed("uploadFile");
        QCOMPARE(files[0].fileName, QStringLiteral("photo.png"));
        QCOMPARE(files[0].contentType, QByteArray("image"));
        QCOMPARE(files[0].data, QByteArray("PNGDATA"));
        QCOMPARE(files[1].fileName, QStringLiteral("notes.txt"));
        QCOMPARE(files[1].contentType, QByteArray("image"));
        // Taken: the input and attachments are cleared and the new room is adopted.
        QVERIFY(c->attachments.isEmpty());
        QVERIFY(screen->inputRow()->input()->text().isEmpty());
        QVERIFY(!c->roomId.isEmpty());
    }

    void refusedOnceKeepsWhatWasWritten() {
        MessageDetail *screen = openNewNumber();
        MessageDetailController *c = screen->controller();
        const QString picture = file(QStringLiteral("a.png"), "A");
        c->attachments.attachments.set({picture});
        type(screen, QStringLiteral("다시 보내기"));
        f->api.server->scriptOnce("POST", "/message/send",
                                  Reply::envelope(QStringLiteral("400"), QStringLiteral("거절"), "null"));
        c->sendMessage();
        QVERIFY(QTest::qWaitFor([&] { return sends().size() == 1 && !c->sending(); }, 5000));
        QCOMPARE(screen->inputRow()->input()->text(), QStringLiteral("다시 보내기"));
        QCOMPARE(c->attachments.attachments(), QStringList{picture});
        c->sendMessage();
        QVERIFY(QTest::qWaitFor([&] { return sends().size() == 2 && !c->sending(); }, 5000));
        QCOMPARE(QString::fromUtf8(sends().last().part("msg")->data), QStringLiteral("다시 보내기"));
        QCOMPARE(sends().last().partsNamed("uploadFile").size(), 1);
        QVERIFY(c->attachments.isEmpty());
        QVERIFY(screen->inputRow()->input()->text().isEmpty());
    }

    void blankSendsNothing() {
        MessageDetail *screen = openNewNumber();
        type(screen, QStringLiteral(" \n\t "));
        screen->controller()->sendMessage();
        QTest::qWait(200);
        QVERIFY(sends().isEmpty());
    }

    void enterDuringSendSendsNothingMore() {
        MessageDetail *screen = openNewNumber();
        MessageDetailController *c = screen->controller();
        type(screen, QStringLiteral("한 번만"));
        Reply slow = Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), "[]");
        slow.delay = 800ms;
        f->api.server->scriptOnce("POST", "/message/send", slow);
        c->sendMessage();
        QVERIFY(c->sending());
        QTest::keyClick(screen->inputRow()->editor(), Qt::Key_Return);
        c->sendMessage();
        QVERIFY(QTest::qWaitFor([&] { return !c->sending(); }, 5000));
        QTest::qWait(100);
        QCOMPARE(sends().size(), 1);
    }
};

QTEST_MAIN(TstComposeSend)
#include "tst_compose_send.moc"
