// Viewing and changing a reservation against the seeded stand-in, on a manual clock: the modes and
// Back, the attachment tail, the recipients by room type, checks before the cancel, and a resend
// refused after the cancel.
#include "reservation_fixture.h"

#include "bubble_text_lines.h"
#include "ui/custom/custom_text_field.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_reserve_date_picker.h"
#include "ui/message/message_reserve_modify.h"
#include "ui/message/message_reserve_modify_controller.h"
#include "ui/message/message_reserve_send_controller.h"
#include "util/widgets/link_in_text.h"

#include <QApplication>
#include <QClipboard>
#include <QNativeGestureEvent>
#include <QPlainTextEdit>
#include <QScrollArea>

using namespace marvik::sandbox;
using namespace marvik::data;

// Exercises a reservation that is opened, edited and sent again. A change is a cancel of the old
// reservation followed by a new send, so the tests check the order and number of both requests as
// well as the page. open() loads the list, finds the row and pushes the page in view or edit mode;
// the tests then type, tap the send button and wait, because both requests run after the tap has
// returned. m_list keeps the list page behind, through which listed() shows whether it was
// reloaded. The checks on time, text and number must fail before the cancel, since a cancelled
// reservation can't be taken back.
class TstReservationModify : public ReservationSuite {
    Q_OBJECT
private:
    // The list page from the latest open(), owned by the navigator and not by the test. listed()
    // reads through it, so a test that uses it has to open a list first.
    MessageReserve *m_list = nullptr;

    // Gives null when the list does not open or holds no such messageSeq, so the callers' check
    // also covers a changed seed.
    MessageReserveModify *open(qint64 messageSeq, bool modify) {
        m_list = f->openList();
        if (!m_list)
            return nullptr;
        for (const MessageData &row : m_list->controller()->messageList())
            if (row.messageSeq == messageSeq) {
                f->r.f.navigator.push(new MessageReserveModify(MessageReserve::modifyArguments(row, modify)));
                auto *page = qobject_cast<MessageReserveModify *>(f->r.f.navigator.topPage());
                // Visibility checks on the page's parts fail while the page itself is hidden, so
                // this waits up to two seconds. Running out of time only logs a warning; the page
                // is still returned.
                if (page && !QTest::qWaitFor([page] { return page->isVisible(); }, 2000))
                    qWarning("the reservation did not show");
                return page;
            }
        return nullptr;
    }
    QList<RecordedRequest> cancels() const { return f->requests("/message/reservation-cancel"); }
    QList<RecordedRequest> sends() const { return f->requests("/message/send"); }
    static QString field(const RecordedRequest &r, const char *name) {
        return r.part(name) ? QString::fromUtf8(r.part(name)->data) : QStringLiteral("<none>");
    }
    static void type(MessageReserveModify *page, const QString &text) {
        page->inputRow()->input()->setText(text);
    }
    // Reads the controller's rows at the moment of the call, so after a reload it gives the new
    // list.
    QList<qint64> listed() const {
        QList<qint64> seqs;
        for (const MessageData &row : m_list->controller()->messageList())
            seqs << row.messageSeq;
        return seqs;
    }

private Q_SLOTS:
    void modesAndBack() {
        MessageReserveModify *page = open(702, false);
        QVERIFY(page);
        QVERIFY(page->bubbleList()->isVisible() && page->viewButtons()->isVisible());
        QVERIFY(!page->editArea()->isVisible());
        QCOMPARE(page->findChild<CustomText *>(QStringLiteral("modifyTitle"))->text(),
                 QStringLiteral("최수아"));
        // Day row and bubble, drawn as the conversation draws them.
        QCOMPARE(page->controller()->messageList.size(), 2);
        QCOMPARE(page->controller()->messageList[0].viewType, QStringLiteral("date"));
        // Enter in view mode does nothing.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // sendEvent delivers the key before it returns. Its lack of effect shows in the view mode
        // found below and in the empty request logs at the end.
        QApplication::sendEvent(page, &enter);
        f->tap(page->findChild<BottomButton *>(QStringLiteral("modifyEdit"))->tapArea());
        QVERIFY(page->editArea()->isVisible());
        QVERIFY(!page->bubbleList()->isVisible() && !page->viewButtons()->isVisible());
        QCOMPARE(page->inputRow()->input()->text(), QStringLiteral("회의 자료 공유드립니다."));
        // Only the beginning is compared, which leaves whatever follows the time in the bar open.
        QVERIFY(page->timeBar()->text().startsWith(QStringLiteral("예약 발송 : 12월 31일(목) 오전 9:30")));
        // Back: to the view, then the screen closes.
        f->r.f.navigator.maybePop();
        QCOMPARE(f->r.f.navigator.topPage(), page);
        QVERIFY(!page->controller()->isEditMode());
        QVERIFY(page->bubbleList()->isVisible());
        f->r.f.navigator.maybePop();
        QCOMPARE(f->r.f.navigator.topPage(), m_list);
        QVERIFY(cancels().isEmpty() && sends().isEmpty());

        // Opened for a change: Back closes at once.
        page = open(702, true);
        QVERIFY(page && page->editArea()->isVisible());
        page->back();
        QVERIFY(qobject_cast<MessageReserve *>(f->r.f.navigator.topPage()));
    }

    // With attachments the content is divided at the "●", and the two characters before it are
    // dropped as line feeds without being looked at. In "abc\n\n●file" the "●" is at index 5, so 3
    // characters stay editable; in "ab●x" it is at index 2, so none do. At index 0 there is
    // nothing to drop, and the whole content appears both as input and as tail. Without
    // attachments a "●" is ordinary text.
    void tailSplit_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("attachments");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("tail");
        QTest::newRow("text, two line feeds, the tail") << "abc\n\n●file" << true << "abc"
                                                        << "●file";
        QTest::newRow("no ●") << "abc" << true << "abc"
                              << "";
        QTest::newRow("● third: nothing editable") << "ab●x" << true << ""
                                                   << "●x";
        QTest::newRow("● first") << "●x" << true << "●x"
                                 << "●x";
        QTest::newRow("no attachments") << "abc\n\n●file" << false << "abc\n\n●file"
                                        << "";
    }
    void tailSplit() {
        QFETCH(QString, content);
        QFETCH(bool, attachments);
        QFETCH(QString, input);
        QFETCH(QString, tail);
        MessageData row;
        row.messageContent = content;
        row.messageRoomType = QStringLiteral("PERSONAL");
        if (attachments)
            row.messageImageList = {MessageImageList{.filePath = QStringLiteral("https://x/a.pdf")}};
        // The controller is used without a page, so nothing else starts it and onInit() has to be
        // called by hand; the split is read after that.
        MessageReserveModifyController c(
            {{QStringLiteral("messageData"), QVariant::fromValue(QList<MessageData>{row})}});
        c.onInit();
        QCOMPARE(c.inputText(), input);
        QCOMPARE(c.getFileString(), tail);
    }

    void theTailGoesAgainWithTheStoredFiles() {
        MessageReserveModify *page = open(703, true);
        QVERIFY(page);
        QCOMPARE(page->inputRow()->input()->text(), QStringLiteral("현장학습 안내입니다."));
        // The tail is shown apart from the input field, so the user can't edit the names of stored
        // files.
        QCOMPARE(page->findChild<LinkInText *>(QStringLiteral("modifyFileString"))->spans().first().text,
                 QStringLiteral("●안내문.pdf"));
        // The stored attachment makes this an MMS, although the text itself is short.
        QCOMPARE(page->inputRow()->kindLabel()->text(), QStringLiteral("MMS"));
        QCOMPARE(page->findChild<CustomText *>(QStringLiteral("modifyTitle"))->text(),
                 QStringLiteral("그룹문자(2)"));
        type(page, QStringLiteral("xyz"));
        f->tap(page->inputRow()->sendButton());
        // The send follows the answer to the cancel, so waiting for one send means that the cancel
        // has been made as well.
        QVERIFY(QTest::qWaitFor([&] { return sends().size() == 1; }, 5000));
        QVERIFY(f->r.f.api.settle());
        QCOMPARE(field(cancels().first(), "messageSeq"), QStringLiteral("703"));
        const RecordedRequest r = sends().first();
        QList<QByteArray> names;
        for (const auto &p : r.parts)
            names << p.name;
        // The names are gathered in the order of the parts, so this fixes the order of the form as
        // well as its content.
        QCOMPARE(names, (QList<QByteArray>{"callback", "msg", "recvInfoLst", "fileIdLst", "resvYn",
                                           "resvReqDt", "messageRoomType", "messageImageList"}));
        // The new text is joined to the tail by a space and two line feeds. Those line feeds are
        // the two characters that the split drops when the reservation is opened again.
        QCOMPARE(field(r, "msg"), QStringLiteral("xyz \n\n●안내문.pdf"));
        QCOMPARE(field(r, "recvInfoLst"), QStringLiteral("01023450001,01023450011"));
        QCOMPARE(field(r, "messageRoomType"), QStringLiteral("CONTACT"));
        QCOMPARE(field(r, "resvYn"), QStringLiteral("Y"));
        // The stored files go as one part holding JSON text, with one entry for the single
        // attachment. No file data is uploaded again.
        const Json images = Json::parse(field(r, "messageImageList").toStdString());
        QCOMPARE(images.size(), size_t(1));
        QStringList keys;
        for (auto it = images[0].begin(); it != images[0].end(); ++it)
            keys << QString::fromStdString(it.key());
        // The keys keep the order in which they were sent, so this comparison covers their order
        // too.
        QCOMPARE(keys, (QStringList{QStringLiteral("filePath"), QStringLiteral("fileName"),
                                    QStringLiteral("fileSize"), QStringLiteral("fileExtension")}));
        QCOMPARE(QString::fromStdString(images[0]["fileName"].get<std::string>()),
                 QStringLiteral("안내문.pdf"));
        // Done: back on the list, which holds the new reservation in place of the old one.
        QTRY_COMPARE(f->r.f.navigator.topPage(), m_list);
        QVERIFY(!listed().contains(703));
        // Three reservations less the cancelled one plus the new one make three again; the check
        // for 703 above tells this from a list that never changed.
        QCOMPARE(listed().size(), 3);
    }

    // A personal reservation takes its one number from the opponentNumber argument; the other two
    // types take the numbers stored with the reservation, joined by a comma.
    void recipientsByRoomType_data() {
        QTest::addColumn<qint64>("messageSeq");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("roomType");
        QTest::newRow("PERSONAL: the opener's number") << qint64(702) << "01034560002"
                                                       << "PERSONAL";
        QTest::newRow("GROUP: the stored numbers") << qint64(701) << "01023450002,01023450012"
                                                   << "GROUP";
        QTest::newRow("CONTACT: the stored numbers") << qint64(703) << "01023450001,01023450011"
                                                     << "CONTACT";
    }
    void recipientsByRoomType() {
        QFETCH(qint64, messageSeq);
        QFETCH(QString, numbers);
        QFETCH(QString, roomType);
        MessageReserveModify *page = open(messageSeq, true);
        QVERIFY(page);
        type(page, QStringLiteral("변경"));
        f->tap(page->inputRow()->sendButton());
        QVERIFY(QTest::qWaitFor([&] { return sends().size() == 1; }, 5000));
        QVERIFY(f->r.f.api.settle());
        QCOMPARE(field(sends().first(), "recvInfoLst"), numbers);
        QCOMPARE(field(sends().first(), "messageRoomType"), roomType);
        // Only the reservation with attachments sends its list.
        QCOMPARE(field(sends().first(), "messageImageList").isEmpty(), roomType != QStringLiteral("CONTACT"));
        // The stand-in keeps the room type it was given.
        QVERIFY(f->r.f.api.settle());
        bool found = false;
        // The new reservation has a different messageSeq, so it is found by its text. startsWith
        // is needed because the text of 703 is followed by its attachment tail.
        for (const MessageData &row : m_list->controller()->messageList())
            if (row.messageContent.value_or(QString()).startsWith(QStringLiteral("변경")))
                found = row.messageRoomType == roomType;
        QVERIFY(found);
    }

    // Two values are markers rather than data: minutesAhead -1 asks for the too-early time worked
    // out in the test, and messageSeq 0 asks for a reservation opened without a number.
    void aFailedCheckCancelsNothing_data() {
        QTest::addColumn<qint64>("messageSeq");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("minutesAhead");
        QTest::addColumn<QString>("popup");
        QTest::newRow("10 minutes 15 seconds ahead")
            << qint64(702) << "변경" << qint64(-1) << MessageReserveSendController::tooSoonText;
        QTest::newRow("a blank text") << qint64(702) << " \n " << qint64(60) << "보낼 메세지를 입력해주세요.";
        QTest::newRow("no number") << qint64(0) << "변경" << qint64(60) << "번호를 선택해주세요.";
    }
    void aFailedCheckCancelsNothing() {
        QFETCH(qint64, messageSeq);
        QFETCH(QString, text);
        QFETCH(qint64, minutesAhead);
        QFETCH(QString, popup);
        MessageReserveModify *page = nullptr;
        if (messageSeq == 0) {
            // A "PERSONAL" reservation whose opener gave no number (14:18 is 10:15 ahead of 14:07:45).
            QVERIFY(f->openList());
            MessageData row = f->r.f.navigator.findChild<MessageReserve *>()->controller()->messageList()[2];
            QVariantMap arguments = MessageReserve::modifyArguments(row, true);
            // The number is cleared in the arguments and not in the row, because for "PERSONAL"
            // the opener's argument is what the send uses.
            arguments.insert(QStringLiteral("opponentNumber"), QString());
            f->r.f.navigator.push(page = new MessageReserveModify(arguments));
        } else {
            page = open(messageSeq, true);
        }
        QVERIFY(page);
        const QDateTime now = f->clock.now();
        // The marker cuts the seconds off the present time and adds 11 minutes: 14:07:45 becomes
        // 14:07:00 and then 14:18:00. That is 11 minutes by the clock face but only 10 minutes 15
        // seconds away, so a check that ignored seconds would let it through.
        page->controller()->reserveTime.set(
            minutesAhead < 0
                ? QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())).addSecs(11 * 60)
                : now.addSecs(minutesAhead * 60));
        type(page, text);
        f->tap(page->inputRow()->sendButton());
        QCOMPARE(f->popupText(), popup);
        // Settling first makes sure that a cancel or send on its way would be in the log before it
        // is found empty.
        QVERIFY(f->r.f.api.settle());
        QVERIFY(cancels().isEmpty());
        QVERIFY(sends().isEmpty());
    }

    // Together with the refused case of 10 minutes 15 seconds this brackets the shortest allowed
    // lead time. The text is left as stored, so moving the time alone is enough for a resend.
    void elevenAndAHalfMinutesAreEnough() {
        MessageReserveModify *page = open(702, true);
        QVERIFY(page);
        // 14:07:45 now: 14:19 is 11 minutes 15 seconds ahead.
        page->controller()->reserveTime.set(QDateTime(QDate(2026, 12, 16), QTime(14, 19)));
        f->tap(page->inputRow()->sendButton());
        QVERIFY(QTest::qWaitFor([&] { return sends().size() == 1; }, 5000));
        // The time is sent to the minute, without seconds.
        QCOMPARE(field(sends().first(), "resvReqDt"), QStringLiteral("2026-12-16 14:19"));
    }

    void aResendRefusedAfterTheCancel() {
        MessageReserveModify *page = open(701, true);
        QVERIFY(page);
        // Only the send is refused. The cancel before it succeeds, so at this point the old
        // reservation is gone and the new one does not exist.
        f->r.f.api.server->scriptOnce("POST", QStringLiteral("/message/send"),
                                      Reply::envelope(QStringLiteral("400"), QStringLiteral("거절"), "null"));
        type(page, QStringLiteral("바뀐 안내"));
        f->tap(page->inputRow()->sendButton());
        QVERIFY(QTest::qWaitFor([&] { return sends().size() == 1; }, 5000));
        QVERIFY(f->r.f.api.settle());
        QCOMPARE(cancels().size(), 1);
        // The client's message, then ours over it.
        QCOMPARE(f->popupText(), MessageReserveModifyController::resendFailedText);
        // Two messages lie on top of each other here, so the dialogs are closed together before
        // the page is looked at.
        f->closeDialogs();
        QCOMPARE(f->r.f.navigator.topPage(), page);
        QVERIFY(page->editArea()->isVisible());
        // The page stays open with the typed text, which is now the only copy of the message the
        // user can still send.
        QCOMPARE(page->inputRow()->input()->text(), QStringLiteral("바뀐 안내"));
        // The list behind no longer shows the cancelled reservation.
        QCOMPARE(f->requests("/message/reservation-list/101").size(), 2);
        QVERIFY(!listed().contains(701));

        // The second attempt has to remember that the cancel is done. Repeating it would ask the
        // server to cancel a reservation that no longer exists, so the count of cancels stays at
        // one while the sends go to two.
        f->tap(page->inputRow()->sendButton());
        QVERIFY(QTest::qWaitFor([&] { return sends().size() == 2; }, 5000));
        QVERIFY(f->r.f.api.settle());
        QCOMPARE(cancels().size(), 1);
        QCOMPARE(field(sends().last(), "msg"), QStringLiteral("바뀐 안내"));
        QTRY_COMPARE(f->r.f.navigator.topPage(), m_list);
        // The refused attempt left two reservations; the accepted one brings the list back to
        // three.
        QCOMPARE(listed().size(), 3);
    }

    void cancelFromTheView() {
        MessageReserveModify *page = open(702, false);
        QVERIFY(page);
        f->tap(page->findChild<BottomButton *>(QStringLiteral("modifyCancel"))->tapArea());
        QCOMPARE(f->popupText(), QStringLiteral("예약한 문자를 취소하겠습니까?"));
        // Declining closes the question and leaves the page in view mode, so the same button can
        // be tapped again.
        QVERIFY(f->press(QStringLiteral("popupNegative")));
        QVERIFY(f->r.f.api.settle());
        QVERIFY(cancels().isEmpty());
        f->tap(page->findChild<BottomButton *>(QStringLiteral("modifyCancel"))->tapArea());
        QVERIFY(f->press(QStringLiteral("popupConfirm")));
        QVERIFY(f->r.f.api.settle());
        QCOMPARE(cancels().size(), 1);
        QCOMPARE(f->popupText(), QStringLiteral("예약문자가 취소되었습니다."));
        // The same list page must still be there, not a new one pushed over it.
        QCOMPARE(f->r.f.navigator.findChild<MessageReserve *>(), m_list);
        // The closed page may still await its deletion, so being gone and being hidden both count
        // as closed.
        QVERIFY(!f->r.f.navigator.findChild<MessageReserveModify *>() ||
                !f->r.f.navigator.findChild<MessageReserveModify *>()->isVisible());
        QVERIFY(!listed().contains(702));
    }

    void pinchAndCopyOnTheBubble() {
        // The stored size is set before the page opens, so a page that read it would start at 20
        // and fail the check on the base size.
        f->r.f.api.preference->setFontSize(20);
        MessageReserveModify *page = open(702, false);
        QVERIFY(page);
        MessageReserveModifyController *c = page->controller();
        // Always from the base size, whatever the conversations stored.
        QCOMPARE(c->fontSize(), c->textSize);
        QWidget *viewport = page->bubbleList()->viewport();
        const QPointF at(50, 50);
        // Sends one step of a two-finger trackpad gesture straight to the list's viewport. The
        // value counts for the zoom step, where it is the change in scale and not the scale
        // itself.
        const auto send = [&](Qt::NativeGestureType type, double value) {
            QNativeGestureEvent e(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                  viewport->mapToGlobal(at), value, QPointF());
            QApplication::sendEvent(viewport, &e);
        };
        send(Qt::BeginNativeGesture, 0);
        // Scrolling is held off from the beginning of the gesture to its end, so the bubble does
        // not move while it is being resized.
        QVERIFY(!c->scrollEnabled());
        send(Qt::ZoomNativeGesture, 0.3);
        // A change of 0.3 makes the factor 1 + 0.3, so the size is 1.3 times the base.
        QCOMPARE(c->fontSize(), c->textSize * 1.3);
        send(Qt::EndNativeGesture, 0);
        QVERIFY(c->scrollEnabled());
        // The new size is written to the preferences even though the page does not start from
        // them.
        QCOMPARE(f->r.f.api.preference->getFontSize(), c->textSize * 1.3);

        // A known text is put on the clipboard first, so that the expected one can only come from
        // the double click.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QWidget *bubble = page->findChild<QWidget *>(QStringLiteral("messageBubbleSent"));
        QVERIFY(bubble);
        QTest::mouseDClick(bubble, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QCoreApplication::processEvents();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("회의 자료 공유드립니다."));
        // The copy is checked at once, but the toast may come a little later and is waited for.
        QTRY_COMPARE(f->popupText(), QStringLiteral("클립보드에 복사하였습니다."));
    }

    // The view's bubble breaks its lines at a typed "\n" as the conversation's do.
    void bubbleLineBreaks_data() { bubble_text_lines::addCases(); }
    // Any row will do, so the first one is copied and given the text of the case. The server is
    // not involved in the change; the page shows what its arguments hold.
    void bubbleLineBreaks() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        m_list = f->openList();
        QVERIFY(m_list && !m_list->controller()->messageList().isEmpty());
        MessageData row = m_list->controller()->messageList().first();
        row.messageContent = text;
        f->r.f.navigator.push(new MessageReserveModify(MessageReserve::modifyArguments(row, false)));
        auto *page = qobject_cast<MessageReserveModify *>(f->r.f.navigator.topPage());
        QVERIFY(page);
        // Lines can be counted only after the text has been laid out, which needs a visible page.
        QTRY_VERIFY(page->isVisible());
        // Divides by the width factor to turn the font size on screen into the design units that
        // linesOf() expects.
        const double units = page->controller()->fontSize() / DesignUnits::widthFactor();
        QTRY_COMPARE(bubble_text_lines::linesOf(page, units), lines);
    }

    void recipientsButtonAndTitles() {
        MessageReserveModify *page = open(701, false);
        QVERIFY(page);
        QCOMPARE(page->findChild<CustomText *>(QStringLiteral("modifyTitle"))->text(),
                 QStringLiteral("단체문자(2)"));
        // The second line exists for a group reservation too but is hidden, whereas the recipients
        // button of a personal one is not created at all, as the last check shows.
        QVERIFY(!page->findChild<CustomText *>(QStringLiteral("modifySubTitle"))->isVisible());
        f->tap(page->findChild<CInkWell *>(QStringLiteral("modifyReceivers")));
        QCOMPARE(f->receivers.size(), 1);
        QCOMPARE(f->receivers[0].value(QStringLiteral("groupId")).toString(), QStringLiteral("RSV-1"));
        QCOMPARE(f->receivers[0].value(QStringLiteral("title")).toString(), QStringLiteral("단체문자(2)"));
        f->r.f.navigator.pop();
        // open() loads a list of its own, so the personal reservation is looked up anew and m_list
        // moves to that list.
        page = open(702, false);
        QVERIFY(!page->findChild<CInkWell *>(QStringLiteral("modifyReceivers")));
    }
};

QTEST_MAIN(TstReservationModify)
#include "tst_reservation_modify.moc"
