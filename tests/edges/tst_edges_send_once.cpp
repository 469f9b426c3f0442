// One tap, one request: a request that changes something goes to a stand-in that reads it and
// closes the connection without a reply, and the stand-in's record holds it once. Qt's HTTP layer
// would send it again on a new connection; the REST client's one-pass bodies end it as failed
// instead, and the conversation keeps what was written.
#include "api_fixture.h"
#include "conversation_fixture.h"

#include "ui/custom/custom_text_field.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_input_row.h"

#include <QTemporaryDir>
#include <QTest>

using marvik::sandbox::RecordedRequest;
using marvik::sandbox::Reply;

namespace {

enum class Operation { TextMessage, PictureMessage, NewGroup, AbsenceAnswer, GroupName, ContactDelete };

} // namespace

Q_DECLARE_METATYPE(Operation)

class TstEdgesSendOnce : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    QTemporaryDir files;

    QString picture() {
        const QString path = files.filePath(QStringLiteral("photo.png"));
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(QByteArray(4096, 'p'));
        return path;
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        QVERIFY(files.isValid());
    }

    void reachesTheServerOnce_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("POST, a text message")
            << Operation::TextMessage << QByteArray("POST") << "/message/send";
        QTest::newRow("POST, a message with a picture")
            << Operation::PictureMessage << QByteArray("POST") << "/message/send";
        QTest::newRow("POST without a body, a new group")
            << Operation::NewGroup << QByteArray("POST") << "/contact/group/101";
        QTest::newRow("PUT, the absence answer")
            << Operation::AbsenceAnswer << QByteArray("PUT") << "/call/absence-setting";
        QTest::newRow("PUT without a body, a group's name")
            << Operation::GroupName << QByteArray("PUT") << "/contact/group/101/7";
        QTest::newRow("DELETE, a contact")
            << Operation::ContactDelete << QByteArray("DELETE") << "/contact/101";
    }
    void reachesTheServerOnce() {
        QFETCH(Operation, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        ApiFixture f(*ca);
        f.server->script(method, path, Reply::hangup());
        int sendFailures = 0;
        MultipartForm form;
        form.addField(QStringLiteral("callback"), QStringLiteral("05071234567"));
        form.addField(QStringLiteral("msg"), QStringLiteral("내일 소풍은 취소되었습니다."));
        form.addField(QStringLiteral("recvInfoLst"), QStringLiteral("01077778888"));
        switch (operation) {
        case Operation::PictureMessage:
            form.addFile(QStringLiteral("uploadFile"), picture());
            [[fallthrough]];
        case Operation::TextMessage:
            f.api->sendMessage([](const auto &) {}, form, [&] { ++sendFailures; });
            break;
        case Operation::NewGroup:
            f.api->groupAdd(QStringLiteral("3학년 2반"), [](const auto &) {});
            break;
        case Operation::AbsenceAnswer:
            f.api->sendAbsenceSetting(QStringLiteral(R"({"absenceYn": "Y"})"), [](const auto &) {});
            break;
        case Operation::GroupName:
            f.api->groupEdit(QStringLiteral("새 이름"), 7, [](const auto &) {});
            break;
        case Operation::ContactDelete:
            f.api->deleteAddress({1001}, [](const auto &) {});
            break;
        }
        // Qt tries again before it reports the end, so once the request has ended as failed every
        // attempt there was is on the record.
        QVERIFY(f.settle(60000));
        const QList<RecordedRequest> received = f.server->requestsTo(path);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().method, method);
        QCOMPARE(f.ui.log(), QStringList{QStringLiteral("internal")});
        if (operation == Operation::TextMessage || operation == Operation::PictureMessage)
            QCOMPARE(sendFailures, 1);
    }

    // The teacher's tap in the conversation: one request, and the text and the picture stay for
    // her next tap, which sends them again.
    void aDroppedSendKeepsWhatWasWritten() {
        ConversationFixture f(*ca);
        f.api.preference->setCurrentUserLine(QStringLiteral("05071234567"));
        MessageDetail *screen = f.open({{QStringLiteral("opponentNumber"), QStringLiteral("01077778888")}});
        QVERIFY(screen);
        MessageDetailController *c = screen->controller();
        const QString photo = picture();
        c->attachments.attachments.set({photo});
        screen->inputRow()->input()->setText(QStringLiteral("가정통신문 확인 부탁드립니다."));
        f.api.server->scriptOnce("POST", QStringLiteral("/message/send"), Reply::hangup());
        const auto sends = [&] { return f.api.server->requestsTo(QStringLiteral("/message/send")).size(); };

        c->sendMessage();
        QVERIFY(QTest::qWaitFor([&] { return sends() >= 1 && !c->sending(); }, 60000));
        QVERIFY(f.api.settle(60000));
        QCOMPARE(sends(), 1);
        QCOMPARE(screen->inputRow()->input()->text(), QStringLiteral("가정통신문 확인 부탁드립니다."));
        QCOMPARE(c->attachments.attachments(), QStringList{photo});

        c->sendMessage();
        QVERIFY(QTest::qWaitFor([&] { return sends() == 2 && !c->sending(); }, 60000));
        QVERIFY(screen->inputRow()->input()->text().isEmpty());
    }
};

QTEST_MAIN(TstEdgesSendOnce)
#include "tst_edges_send_once.moc"
