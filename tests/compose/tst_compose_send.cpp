// Sending from the conversation on the real REST client against the seeded stand-in: the form's
// fields and files, what a taken send leads to, a refused send, a points shortage and a vanished
// file that keep what was written, a blank text, Enter during a send; the grid's number notice and
// reservation.
#include "compose_fixture.h"
#include "conversation_fixture.h"
#include "scoped.h"

#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text_field.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_services.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;
using namespace std::chrono_literals;

namespace {

// Drives a conversation screen from the written text to the recorded request: a test builds a
// fixture, opens the screen with chosen arguments, starts a send and then compares what the server
// received with what the screen still holds. One-time scripted replies turn a single request into
// a refusal, a shortage or a slow answer, after which the server answers normally again. Sending
// is asynchronous, so tests wait for the controller's sending flag to drop before they look at the
// result. The fixture and the service callbacks are shared members that start() has to set before
// anything else uses them.
const QString number = QStringLiteral("01077778888");

// Sets the number alone and leaves the other fields at their defaults, which is enough where
// recipients are compared by number.
ContactMobile mobile(const QString &number) {
    ContactMobile m;
    m.contactMobile = number;
    return m;
}

} // namespace

class TstComposeSend : public QObject {
    Q_OBJECT
private:
    // Created once for the run and used by each fixture; declared before f, so it is also
    // destroyed after it.
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<ConversationFixture> f;
    std::unique_ptr<Scoped<MessageServices>> hooks;
    // Not emptied between tests. A test that reuses a file name overwrites the earlier content.
    QTemporaryDir dir;

    // Prepares everything except the screen. openWith() goes through here; a test calls it
    // directly when it has to arrange the navigator before the conversation opens.
    void start(MessageServices services = {}) {
        f = std::make_unique<ConversationFixture>(*ca);
        f->api.preference->setCurrentUserLine(QStringLiteral("05071234567"));
        hooks = std::make_unique<Scoped<MessageServices>>(std::move(services));
    }
    MessageDetail *openWith(const QVariantMap &arguments, MessageServices services = {}) {
        start(std::move(services));
        return f->open(arguments);
    }
    // Opens with a number and no room, so roomId is empty until a send has been taken.
    MessageDetail *openNewNumber(MessageServices services = {}) {
        return openWith({{QStringLiteral("opponentNumber"), number}}, std::move(services));
    }
    // Taps a cell of the option grid after opening it with the option button.
    static void option(MessageDetail *screen, const QString &label) {
        screen->controller()->showOptions.set(true);
        auto *cell = screen->findChild<CInkWell *>(label);
        // The label serves as the cell's object name. A missing cell fails here, but QVERIFY
        // returns from this helper alone and the calling test runs on.
        QVERIFY(cell);
        cell->tap();
    }
    // Returns the full path. The file is closed when out goes out of scope, so the bytes are
    // written out before the caller attaches it.
    QString file(const QString &name, const QByteArray &bytes) {
        QFile out(dir.filePath(name));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return out.fileName();
    }
    // Asks the server anew on each call, which lets the waits poll the size. Refused requests
    // count as well.
    QList<RecordedRequest> sends() const {
        return f->api.server->requestsTo(QStringLiteral("/message/send"));
    }
    // Sets the text in one go, without key events, so the handling of Enter plays no part.
    static void type(MessageDetail *screen, const QString &text) {
        screen->inputRow()->input()->setText(text);
    }

private Q_SLOTS:
    void initTestCase() { ca = TestCa::create(); }
    // The fixture goes first, so that whatever it tears down still finds the service callbacks in
    // place.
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
        // The blanks in front and the newline behind are there to be trimmed: the msg part below
        // holds the bare word.
        type(screen, QStringLiteral("  안녕하세요\n"));
        c->sendMessage();
        // A recorded request does not mean that its reply has been handled. Waiting for sending()
        // to drop as well lets the checks below see the final state.
        QVERIFY(QTest::qWaitFor([&] { return sends().size() == 1 && !c->sending(); }, 5000));
        const RecordedRequest r = sends().first();
        QList<QByteArray> names;
        for (const auto &p : r.parts)
            names << p.name;
        // Compares names, order and repetition at once: two files give two uploadFile parts,
        // between fileIdLst and messageRoomType. A part added to or moved within the form fails
        // here.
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
        // The text file goes out with the same type as the picture, so the type does not follow
        // the extension.
        QCOMPARE(files[1].contentType, QByteArray("image"));
        // Taken: the input and attachments are cleared and the new room is adopted.
        QVERIFY(c->attachments.isEmpty());
        QVERIFY(screen->inputRow()->input()->text().isEmpty());
        QVERIFY(!c->roomId.isEmpty());
    }

    // The scripted refusal answers the first send only. The second sendMessage() gets no new
    // input, so its text and its one file can come only from what the refusal left in place.
    void refusedOnceKeepsWhatWasWritten() {
        MessageDetail *screen = openNewNumber();
        MessageDetailController *c = screen->controller();
        const QString picture = file(QStringLiteral("a.png"), "A");
        c->attachments.attachments.set({picture});
        type(screen, QStringLiteral("다시 보내기"));
        f->api.server->scriptOnce("POST", QStringLiteral("/message/send"),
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

    // A reply with code 150 has to bring up the points dialog and still end the send. If sending()
    // stayed up, the second attempt would count as one made during a send and never reach the
    // server.
    void pointsShortageEndsTheSend() {
        MessageDetail *screen = openNewNumber();
        MessageDetailController *c = screen->controller();
        type(screen, QStringLiteral("충전 후 다시"));
        f->api.server->scriptOnce(
            "POST", QStringLiteral("/message/send"),
            Reply::envelope(QStringLiteral("150"), QStringLiteral("포인트가 부족합니다."), "null"));
        c->sendMessage();
        QVERIFY(QTest::qWaitFor([&] { return sends().size() == 1 && !c->sending(); }, 5000));
        // Waited for on its own, since the end of the send does not promise that the dialog has
        // been recorded by then.
        QVERIFY(QTest::qWaitFor([&] { return !f->api.ui.shown.isEmpty(); }, 2000));
        QCOMPARE(f->api.ui.shown.first().kind, RecordingApiReplyUi::Kind::PointsDialog);
        QCOMPARE(screen->inputRow()->input()->text(), QStringLiteral("충전 후 다시"));
        c->sendMessage();
        QVERIFY(QTest::qWaitFor([&] { return sends().size() == 2 && !c->sending(); }, 5000));
        QVERIFY(screen->inputRow()->input()->text().isEmpty());
    }

    void blankSendsNothing() {
        MessageDetail *screen = openNewNumber();
        type(screen, QStringLiteral(" \n\t "));
        screen->controller()->sendMessage();
        // The absence of a request cannot be waited for, so one started by mistake gets 200 ms to
        // reach the server.
        QTest::qWait(200);
        QVERIFY(sends().isEmpty());
    }

    // The blank-text notice takes the keyboard while it shows and gives it back to the input when
    // it closes: what is typed next goes into the input, and Enter sends it without a click.
    void enterSendsRightAfterTheBlankNotice() {
        MessageDetail *screen = openNewNumber();
        QPlainTextEdit *editor = screen->inputRow()->editor();
        QWidget *window = f->navigator.window();
        // The editor has to be on screen before it gets the focus, because the key clicks below go
        // to the window's focus widget and not to a widget picked by the test.
        QTRY_VERIFY(editor->isVisible());
        editor->setFocus();
        QCOMPARE(window->focusWidget(), editor);
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        QCOMPARE(topPopupMessage(f->navigator), QStringLiteral("보낼 메세지를 입력해주세요."));
        QVERIFY(window->focusWidget() != editor);
        f->navigator.topDialog()->findChild<CInkWell *>(QStringLiteral("popupConfirm"))->tap();
        // Checked without waiting: closing the notice has to give the focus back within the tap
        // itself.
        QCOMPARE(f->navigator.dialogCount(), 0);
        QCOMPARE(window->focusWidget(), editor);
        QTest::keyClicks(window->focusWidget(), QStringLiteral("hello"));
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        QVERIFY(
            QTest::qWaitFor([&] { return sends().size() == 1 && !screen->controller()->sending(); }, 5000));
        QCOMPARE(QString::fromUtf8(sends().first().part("msg")->data), QStringLiteral("hello"));
    }

    // Follows what a first message sets off: the room is adopted, its first page is requested, the
    // list callback runs once and the sent text shows up among the rows.
    void firstMessageAdoptsTheRoomAndReloadsPageOne() {
        int listInits = 0;
        MessageServices services;
        services.initMessageList = [&] { ++listInits; };
        MessageDetail *screen = openNewNumber(std::move(services));
        MessageDetailController *c = screen->controller();
        QVERIFY(c->roomId.isEmpty());
        type(screen, QStringLiteral("처음 보내는 문자"));
        c->sendMessage();
        QVERIFY(QTest::qWaitFor([&] { return sends().size() == 1 && !c->sending(); }, 5000));
        QVERIFY(!c->roomId.isEmpty());
        // Read after the send has ended, so the comparison below covers the reload alone, which
        // has to run without showing the busy display again.
        const int busyBefore = f->api.ui.busyShown;
        // isLoading() can also be false before the reload has begun, so the wait asks for a
        // recorded request too.
        QVERIFY(
            QTest::qWaitFor([&] { return !f->details().isEmpty() && !c->messageList.isLoading(); }, 5000));
        const RecordedRequest reload = f->details().last();
        QCOMPARE(reload.queryValue(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(reload.queryValue(QStringLiteral("roomId")), c->roomId);
        QCOMPARE(f->api.ui.busyShown, busyBefore);
        QCOMPARE(listInits, 1);
        const QList<MessageData> rows = c->messageList.rows();
        // Searches the whole list, so the test does not depend on where the new message stands.
        QVERIFY(std::any_of(rows.begin(), rows.end(), [](const MessageData &row) {
            return row.messageContent.value_or(QString()) == QStringLiteral("처음 보내는 문자");
        }));
    }

    // Calls start() itself so that a page can be put under the conversation. Depth 3 is the first
    // page, the pushed page and the conversation; confirming the notice takes away the upper two
    // and leaves 1.
    void withOpponentsConfirmsAndClosesTwoPages() {
        start();
        f->navigator.push(new QWidget); // the receiver selection the conversation came from
        MessageDetail *screen = f->open(
            {{QStringLiteral("opponents"), QVariant::fromValue(QList<ContactMobile>{
                                               mobile(number), mobile(QStringLiteral("01066665555"))})}});
        QCOMPARE(f->navigator.depth(), 3);
        type(screen, QStringLiteral("여러분께"));
        screen->controller()->sendMessage();
        QVERIFY(QTest::qWaitFor(
            [&] { return topPopupMessage(f->navigator) == QStringLiteral("문자를 발송하였습니다."); }, 5000));
        // The numbers are joined by a bare comma in the order given: 01077778888,01066665555. The
        // room type is GROUP here, while a conversation opened with a single number sends
        // PERSONAL.
        QCOMPARE(QString::fromUtf8(sends().first().part("recvInfoLst")->data),
                 number + QStringLiteral(",01066665555"));
        QCOMPARE(QString::fromUtf8(sends().first().part("messageRoomType")->data), QStringLiteral("GROUP"));
        f->navigator.topDialog()->findChild<CInkWell *>(QStringLiteral("popupConfirm"))->tap();
        QVERIFY(QTest::qWaitFor([&] { return f->navigator.depth() == 1; }, 3000));
        // Long enough for a reload, such as the one a first message to a new number sets off, to
        // show itself.
        QTest::qWait(400);
        QVERIFY(f->details().isEmpty()); // the closed conversation asks nothing more
    }

    // The file is removed after it was attached, so the send itself has to notice the loss. One
    // missing file stops the whole send: the other is not sent alone, and the text and both
    // attachments stay in their order.
    void fileGoneAfterPickingSendsNothingAndIsNamed() {
        MessageDetail *screen = openNewNumber();
        MessageDetailController *c = screen->controller();
        const QString kept = file(QStringLiteral("kept.png"), "K");
        const QString gone = file(QStringLiteral("gone.pdf"), "G");
        c->attachments.attachments.set({kept, gone});
        type(screen, QStringLiteral("파일 두 개"));
        QVERIFY(QFile::remove(gone));
        c->sendMessage();
        // Waits for the flag alone, as no request is expected to arrive.
        QVERIFY(QTest::qWaitFor([&] { return !c->sending(); }, 5000));
        QTest::qWait(200);
        QVERIFY(sends().isEmpty());
        QCOMPARE(f->api.ui.shown.size(), 1);
        // The message is also the failure text, so a mismatch shows what was said instead.
        QVERIFY2(f->api.ui.shown.first().message.contains(QStringLiteral("gone.pdf")),
                 qPrintable(f->api.ui.shown.first().message));
        QCOMPARE(screen->inputRow()->input()->text(), QStringLiteral("파일 두 개"));
        QCOMPARE(c->attachments.attachments(), (QStringList{kept, gone}));
    }

    void numberNoticeReplacesTheText_data() {
        QTest::addColumn<QString>("classInfo");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("kind");
        QTest::newRow("class") << QStringLiteral("3학년 2반")
                               << QStringLiteral("3학년 2반 선생님의 전화번호는 0212345678 입니다.")
                               << QStringLiteral("SMS");
        // The blank that separates the class from the sentence stays when there is no class, so
        // the expected text begins with it.
        QTest::newRow("no class") << QString() << QStringLiteral(" 선생님의 전화번호는 0212345678 입니다.")
                                  << QStringLiteral("SMS");
        // Forty syllables in front of the same sentence are enough to turn the kind from SMS into
        // LMS.
        QTest::newRow("long class") << QString(40, QChar(u'가'))
                                    << QString(40, QChar(u'가')) +
                                           QStringLiteral(" 선생님의 전화번호는 0212345678 입니다.")
                                    << QStringLiteral("LMS");
    }
    // The preferences are set after the screen has opened, so the notice has to read them when the
    // cell is tapped. The text typed beforehand must be gone, which tells replacing from
    // appending.
    void numberNoticeReplacesTheText() {
        QFETCH(QString, classInfo);
        QFETCH(QString, expected);
        QFETCH(QString, kind);
        MessageDetail *screen = openNewNumber();
        f->api.preference->setClassInfo(classInfo);
        f->api.preference->setSendNumber(QStringLiteral("0212345678"));
        type(screen, QStringLiteral("지울 글"));
        option(screen, QStringLiteral("번호안내"));
        QCOMPARE(screen->inputRow()->input()->text(), expected);
        QCOMPARE(screen->controller()->messageKind(), kind);
    }

    void reservationMapsTheRecipients_data() {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("roomType");
        QTest::newRow("new number") << QVariantMap{{QStringLiteral("opponentNumber"), number}}
                                    << QStringList{number} << QStringLiteral("PERSONAL");
        // With type2 given, its value becomes the room type, here CONTACT.
        QTest::newRow("opponents")
            << QVariantMap{{QStringLiteral("opponents"),
                            QVariant::fromValue(
                                QList<ContactMobile>{mobile(number), mobile(QStringLiteral("01066665555"))})},
                           {QStringLiteral("type2"), QStringLiteral("CONTACT")}}
            << QStringList{number, QStringLiteral("01066665555")} << QStringLiteral("CONTACT");
        // An empty list counts as no opponents: the number beside it becomes the recipient, and
        // the room type is PERSONAL as in the first row.
        QTest::newRow("empty opponents")
            << QVariantMap{{QStringLiteral("opponents"), QVariant::fromValue(QList<ContactMobile>{})},
                           {QStringLiteral("opponentNumber"), number}}
            << QStringList{number} << QStringLiteral("PERSONAL");
    }
    // The callback records the arguments in place of opening the reservation screen, so the
    // mapping can be read directly.
    void reservationMapsTheRecipients() {
        QFETCH(QVariantMap, arguments);
        QFETCH(QStringList, numbers);
        QFETCH(QString, roomType);
        QList<QVariantMap> opened;
        MessageServices services;
        services.openMessageReserveSend = [&](const QVariantMap &map) { opened << map; };
        MessageDetail *screen = openWith(arguments, std::move(services));
        option(screen, QStringLiteral("예약문자"));
        QCOMPARE(opened.size(), 1);
        // QVariantMap returns its keys sorted, so this compares the full set of arguments whatever
        // order they were put in.
        QCOMPARE(opened.first().keys(),
                 (QStringList{QStringLiteral("messageRoomType"), QStringLiteral("opponents")}));
        QStringList got;
        for (const ContactMobile &m :
             opened.first().value(QStringLiteral("opponents")).value<QList<ContactMobile>>())
            got << m.contactMobile.value_or(QString());
        QCOMPARE(got, numbers);
        QCOMPARE(opened.first().value(QStringLiteral("messageRoomType")).toString(), roomType);
    }

    // The reply is held back for 800 ms, which keeps the first send open while Enter and a direct
    // call each try to start another.
    void enterDuringSendSendsNothingMore() {
        MessageDetail *screen = openNewNumber();
        MessageDetailController *c = screen->controller();
        type(screen, QStringLiteral("한 번만"));
        Reply slow = Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), "[]");
        slow.delay = 800ms;
        f->api.server->scriptOnce("POST", QStringLiteral("/message/send"), slow);
        c->sendMessage();
        // Checked before the event loop runs again: the flag has to be up when sendMessage()
        // returns, or the two attempts below would not fall within a send.
        QVERIFY(c->sending());
        QTest::keyClick(screen->inputRow()->editor(), Qt::Key_Return);
        c->sendMessage();
        QVERIFY(QTest::qWaitFor([&] { return !c->sending(); }, 5000));
        QTest::qWait(100);
        QCOMPARE(sends().size(), 1);
    }
};

// Supplies main() and runs the private slots. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstComposeSend)
#include "tst_compose_send.moc"
