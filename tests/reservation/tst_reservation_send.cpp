// A new reservation on the real REST client against the seeded stand-in, on a manual clock: the
// ten-minute edges, the form with its files, Enter, a refused send, where a success lands, and the
// sending-time picker.
#include "reservation_fixture.h"

#include "omni/calendar_date_picker.h"
#include "omni/omni_date_time_picker.h"
#include "ui/custom/custom_text_field.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_reserve_date_picker.h"
#include "ui/message/message_reserve_send.h"
#include "ui/message/message_reserve_send_controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>

using namespace marvik::sandbox;
using namespace marvik::data;
using marvik::platform::HeldModifiers;

namespace {

// Without a name the contact keeps its default contactName and a contactSeq of 0, which is how
// headerAndMenu makes its typed numbers.
ContactMobile number(const QString &mobile, qint64 contactSeq = 0, const QString &name = {}) {
    ContactMobile made;
    made.contactMobile = mobile;
    made.contactSeq = contactSeq;
    if (!name.isEmpty())
        made.contactName = name;
    return made;
}

// Default arguments of open(), for tests that don't care who receives. The map holds variants, so
// the list is wrapped with fromValue and has to be read back as the same QList<ContactMobile>.
QVariantMap toOne() {
    return {{QStringLiteral("opponents"),
             QVariant::fromValue(
                 QList<ContactMobile>{number(QStringLiteral("01034560002"), 504, QStringLiteral("최수아"))})},
            {QStringLiteral("messageRoomType"), QStringLiteral("PERSONAL")}};
}

} // namespace

// Tests drive the screen through open(), type() and a tap or pressEnter(), then judge it by the
// requests the fixture recorded. The counts in sends() and sent() only hold if f begins a test
// with no recorded send.
class TstReservationSend : public ReservationSuite {
    Q_OBJECT
private:
    // Goes through the screen's own static open() and then takes whatever page is on top. The cast
    // gives null when that is another page, so callers check the result before they use it.
    MessageReserveSend *open(const QVariantMap &arguments = toOne()) {
        MessageReserveSend::open(arguments);
        auto *page = qobject_cast<MessageReserveSend *>(f->r.f.navigator.topPage());
        // A page that never shows is caught by the caller's checks on it.
        if (page && !QTest::qWaitFor([page] { return page->isVisible(); }, 2000))
            qWarning("the new reservation did not show");
        return page;
    }
    QList<RecordedRequest> sends() const { return f->requests("/message/send"); }
    // Replaces the whole text at once and sends no key events, so Enter is tested by pressEnter()
    // alone.
    static void type(MessageReserveSend *page, const QString &text) {
        page->inputRow()->input()->setText(text);
    }
    // Counts sends since the test began, refused ones included, so a second send is awaited with
    // 2. The match is exact: one request too many runs into the 5 seconds and fails. Settling
    // afterwards lets the reply be handled before the test looks at the screen.
    bool sent(int count) {
        return QTest::qWaitFor([&] { return sends().size() == count; }, 5000) && f->r.f.api.settle();
    }
    // Delivers the key straight to the widget, whatever has the focus. The event carries no
    // modifiers, so a Shift or Ctrl has to come from the fixture's key state.
    static void pressEnter(QWidget *target, bool repeat = false) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
        QApplication::sendEvent(target, &press);
    }

private Q_SLOTS:
    // The offsets are milliseconds after 14:07:45. 495,000 is 8:15 later, 14:16:00, with exactly
    // 11:00 left until 14:27. One second more leaves 10:59, which is cut to 10 whole minutes and
    // refused, so ten itself is not enough. 1,500,000 gives 14:32:45, where the remaining time is
    // negative and must be refused as well.
    void tenMinuteEdges_data() {
        QTest::addColumn<qint64>("later");
        QTest::addColumn<bool>("accepted");
        // Opened at 14:07:45 for 14:27:00.
        QTest::newRow("at once: 19 minutes ahead") << qint64(0) << true;
        QTest::newRow("14:16:00, 11 whole minutes") << qint64(495'000) << true;
        QTest::newRow("14:16:01, 10:59 counts as 10") << qint64(496'000) << false;
        QTest::newRow("14:22, five minutes") << qint64(855'000) << false;
        QTest::newRow("past the time") << qint64(1'500'000) << false;
    }
    void tenMinuteEdges() {
        QFETCH(qint64, later);
        QFETCH(bool, accepted);
        MessageReserveSend *page = open();
        QVERIFY(page);
        QCOMPARE(page->controller()->reserveTime(), QDateTime(QDate(2026, 12, 16), QTime(14, 27)));
        QCOMPARE(page->timeBar()->text(), QStringLiteral("예약 발송 : 12월 16일(수) 오후 2:27"));
        // The file is there for the refused rows, which check that neither text nor attachment is
        // lost.
        const QString picture = f->file(QStringLiteral("a.png"), "PNG");
        page->controller()->attachFiles.attachments.set({picture});
        type(page, QStringLiteral("내일 준비물"));
        // The tap itself takes 400 ms of the clock.
        f->clock.advance(std::max<qint64>(0, later - 400));
        f->tap(page->inputRow()->sendButton());
        if (accepted) {
            QVERIFY(sent(1));
            return;
        }
        QCOMPARE(f->popupText(), MessageReserveSendController::tooSoonText);
        // Settle first: a request still on its way would otherwise be missed by the empty check.
        QVERIFY(f->r.f.api.settle());
        QVERIFY(sends().isEmpty());
        QCOMPARE(page->inputRow()->input()->text(), QStringLiteral("내일 준비물"));
        QCOMPARE(page->controller()->attachFiles.attachments(), QStringList{picture});
    }

    void formFieldsInOrderWithFiles() {
        // The middle contact has an empty number. It must vanish from the joined list without
        // leaving a double comma.
        const QList<ContactMobile> three{number(QStringLiteral("01023450002"), 401),
                                         number(QStringLiteral("")), number(QStringLiteral("01099998888"))};
        MessageReserveSend *page = open({{QStringLiteral("opponents"), QVariant::fromValue(three)},
                                         {QStringLiteral("messageRoomType"), QStringLiteral("GROUP")}});
        QVERIFY(page);
        auto *c = page->controller();
        const QString picture = f->file(QStringLiteral("photo.png"), "PNGDATA");
        const QString notes = f->file(QStringLiteral("notes.txt"), "some notes");
        c->attachFiles.attachments.set({picture, notes});
        // The spaces in front and the newline at the end must be trimmed, while the space between
        // the words stays.
        type(page, QStringLiteral("  방학 안내\n"));
        f->tap(page->inputRow()->sendButton());
        QVERIFY(sent(1));
        // Copied, because sends() returns a temporary list and the checks below keep reading from
        // this request.
        const RecordedRequest r = sends().first();
        QList<QByteArray> names;
        for (const auto &p : r.parts)
            names << p.name;
        // Compares order and count in one go. A mismatch ends the test here, so the lookups by
        // name below can rely on the parts being present.
        QCOMPARE(names, (QList<QByteArray>{"callback", "msg", "recvInfoLst", "fileIdLst", "resvYn",
                                           "resvReqDt", "messageRoomType", "uploadFile", "uploadFile"}));
        const auto field = [&r](const char *name) { return QString::fromUtf8(r.part(name)->data); };
        QCOMPARE(field("callback"), QStringLiteral("05071234567"));
        QCOMPARE(field("msg"), QStringLiteral("방학 안내"));
        // Never an empty number among the receivers.
        QCOMPARE(field("recvInfoLst"), QStringLiteral("01023450002,01099998888"));
        // The field is sent although it is empty; leaving it out would change the order checked
        // above.
        QCOMPARE(field("fileIdLst"), QString());
        QCOMPARE(field("resvYn"), QStringLiteral("Y"));
        QCOMPARE(field("resvReqDt"), QStringLiteral("2026-12-16 14:27"));
        QCOMPARE(field("messageRoomType"), QStringLiteral("GROUP"));
        const auto files = r.partsNamed("uploadFile");
        QCOMPARE(files[0].fileName, QStringLiteral("photo.png"));
        QCOMPARE(files[0].data, QByteArray("PNGDATA"));
        QCOMPARE(files[1].fileName, QStringLiteral("notes.txt"));
        QCOMPARE(files[1].contentType, QByteArray("image"));

        // The stand-in lists it with its room type and attachments.
        std::optional<ResultReserveMessage> listed;
        // The reply arrives while settle() runs, so listed must not be read before that.
        f->r.f.api.api->getReserveMessageList([&](const ResultReserveMessage &reply) { listed = reply; });
        QVERIFY(f->r.f.api.settle());
        QVERIFY(listed && listed->resultData);
        const MessageData &stored = listed->resultData->first();
        // The time went out as 14:27 without seconds and comes back with :00 added.
        QCOMPARE(stored.sendDate.value_or(QString()), QStringLiteral("2026-12-16 14:27:00"));
        QCOMPARE(stored.messageRoomType.value_or(QString()), QStringLiteral("GROUP"));
        QCOMPARE(stored.messageImageList.size(), 2);
    }

    // A number of just a space counts as no receiver, the same as an empty list would.
    void nothingToSendTo() {
        MessageReserveSend *page =
            open({{QStringLiteral("opponents"),
                   QVariant::fromValue(QList<ContactMobile>{number(QStringLiteral(" "))})},
                  {QStringLiteral("messageRoomType"), QStringLiteral("CONTACT")}});
        QVERIFY(page);
        type(page, QStringLiteral("안내"));
        f->tap(page->inputRow()->sendButton());
        QCOMPARE(f->popupText(), QStringLiteral("번호를 선택해주세요."));
        f->closeDialogs();
        // Now both the receiver and the text are blank, and the popup is about the text. The text
        // is therefore checked before the receivers, and swapping the two checks would fail here.
        type(page, QStringLiteral("  "));
        f->tap(page->inputRow()->sendButton());
        QCOMPARE(f->popupText(), QStringLiteral("보낼 메세지를 입력해주세요."));
        QVERIFY(f->r.f.api.settle());
        QVERIFY(sends().isEmpty());
    }

    // heldKey is 0 for none, then 1 left Shift, 2 left Ctrl, 3 right Shift, 4 right Ctrl. Only the
    // left keys turn Enter into a new line.
    void enterTable_data() {
        QTest::addColumn<int>("heldKey");
        QTest::addColumn<int>("sends");
        QTest::newRow("Enter alone") << 0 << 1;
        QTest::newRow("left Shift: a new line") << 1 << 0;
        QTest::newRow("left Ctrl: a new line") << 2 << 0;
        QTest::newRow("right Shift sends") << 3 << 1;
        QTest::newRow("right Ctrl sends") << 4 << 1;
    }
    void enterTable() {
        QFETCH(int, heldKey);
        QFETCH(int, sends);
        HeldModifiers held;
        held.leftShift = heldKey == 1;
        held.leftCtrl = heldKey == 2;
        held.rightShift = heldKey == 3;
        held.rightCtrl = heldKey == 4;
        // The only place where left and right are told apart, since the key event itself says
        // nothing about modifiers.
        f->keys->state = held;
        MessageReserveSend *page = open();
        QVERIFY(page);
        type(page, QStringLiteral("엔터"));
        // The cursor goes to the end so that a new line lands after the text, giving the expected
        // "엔터\n" and not a break in front of it.
        page->inputRow()->editor()->moveCursor(QTextCursor::End);
        page->inputRow()->editor()->setFocus();
        pressEnter(page->inputRow()->editor());
        if (sends == 1) {
            QVERIFY(sent(1));
        } else {
            QVERIFY(f->r.f.api.settle());
            // The local column value hides the method of the same name, hence this->.
            QVERIFY(this->sends().isEmpty());
            QCOMPARE(page->inputRow()->input()->text(), QStringLiteral("엔터\n"));
        }
    }

    void aHeldEnterSendsOnce() {
        MessageReserveSend *page = open();
        QVERIFY(page);
        QPlainTextEdit *editor = page->inputRow()->editor();
        // Enter with a dialog over the screen is not the screen's.
        type(page, QStringLiteral("한 번만"));
        // The editor below gets its key event even with the dialog open, so the screen itself has
        // to notice the dialog and not send.
        DialogHandle dialog = f->r.f.navigator.showDialog(new QWidget);
        pressEnter(editor);
        QVERIFY(f->r.f.api.settle());
        QVERIFY(sends().isEmpty());
        dialog.close();
        QCoreApplication::processEvents();
        // Sets the text again, so the second half doesn't depend on what the Enter under the
        // dialog did to the field.
        type(page, QStringLiteral("한 번만"));
        pressEnter(editor);
        // Auto-repeat events, as from a key kept down. They come before the first reply can be
        // handled, when the text may still be in the field.
        for (int i = 0; i < 5; ++i)
            pressEnter(editor, true);
        QVERIFY(sent(1));
        // sent(1) returns as soon as one request is seen, so a late second one gets 200 ms to show
        // up before the final count.
        QTest::qWait(200);
        QCOMPARE(sends().size(), 1);
    }

    void aRefusedSendKeepsTextAndFiles() {
        MessageReserveSend *page = open();
        QVERIFY(page);
        const QString picture = f->file(QStringLiteral("keep.png"), "K");
        page->controller()->attachFiles.attachments.set({picture});
        type(page, QStringLiteral("다시 보내기"));
        f->r.f.api.server->scriptOnce("POST", QStringLiteral("/message/send"),
                                      Reply::envelope(QStringLiteral("400"), QStringLiteral("거절"), "null"));
        f->tap(page->inputRow()->sendButton());
        QVERIFY(sent(1));
        QCOMPARE(f->popupText(), QStringLiteral("거절"));
        f->closeDialogs();
        QCOMPARE(f->r.f.navigator.topPage(), page);
        QCOMPARE(page->inputRow()->input()->text(), QStringLiteral("다시 보내기"));
        QCOMPARE(page->controller()->attachFiles.attachments(), QStringList{picture});
        // The short text alone would read SMS. MMS shows that the attachment still counts after
        // the refusal.
        QCOMPARE(page->inputRow()->kindLabel()->text(), QStringLiteral("MMS"));
        f->tap(page->inputRow()->sendButton());
        QVERIFY(sent(2));
        QCOMPARE(QString::fromUtf8(sends().last().part("msg")->data), QStringLiteral("다시 보내기"));
        // Exactly one file on the second try: kept, and not attached twice.
        QCOMPARE(sends().last().partsNamed("uploadFile").size(), 1);
    }

    // Opening the list loads it once and landing on it loads it again, hence 2. The conversation
    // never opens the list, hence 0.
    void landings_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("roomType");
        QTest::addColumn<QString>("landing");
        QTest::addColumn<int>("listLoads");
        QTest::newRow("the selection from the list") << "selection"
                                                     << "GROUP"
                                                     << "messageReserve" << 2;
        QTest::newRow("the group chooser from the list") << "list"
                                                         << "CONTACT"
                                                         << "messageReserve" << 2;
        QTest::newRow("a conversation") << "conversation"
                                        << "PERSONAL"
                                        << "messageDetail" << 0;
    }
    void landings() {
        QFETCH(QString, opener);
        QFETCH(QString, roomType);
        QFETCH(QString, landing);
        QFETCH(int, listLoads);
        // Builds the pages under the new reservation. The selection sits on top of the list, so a
        // landing on messageReserve proves that a success removes both pages above the list.
        if (opener == QStringLiteral("conversation")) {
            f->r.f.navigator.push(new ReceiversFixture::StandIn(QStringLiteral("messageDetail"), {}));
        } else {
            QVERIFY(f->openList());
            if (opener == QStringLiteral("selection"))
                f->r.f.navigator.push(
                    new SelectReceiver({{QStringLiteral("canApplicate"), true},
                                        {QStringLiteral("from"), QStringLiteral("reserve")}}));
        }
        const QList<ContactMobile> numbers{number(QStringLiteral("01023450002")),
                                           number(QStringLiteral("01099998888"))};
        MessageReserveSend *page =
            open({{QStringLiteral("opponents"),
                   QVariant::fromValue(roomType == QStringLiteral("PERSONAL") ? numbers.mid(0, 1) : numbers)},
                  {QStringLiteral("messageRoomType"), roomType}});
        QVERIFY(page);
        type(page, QStringLiteral("도착 확인"));
        f->tap(page->inputRow()->sendButton());
        QVERIFY(sent(1));
        // Retried, since the page change may finish a little after the reply has been handled.
        QTRY_COMPARE(f->r.f.navigator.topPage()->objectName(), landing);
        QCOMPARE(f->requests("/message/reservation-list/101").size(), listLoads);
        // The screen's controller went with it, and the message list goes back to page 1.
        QVERIFY(!Get::isRegistered<MessageReserveSendController>());
        QCOMPARE(f->r.firstPageReloads, 1);
    }

    // The earliest choosable day must follow the clock's today and not the chosen time. So the
    // test first moves the reservation to the 17th, then opens the picker again and expects the
    // 16th to be enabled and the 15th disabled.
    void todayStaysChoosable() {
        MessageReserveSend *page = open();
        QVERIFY(page);
        f->tap(page->timeBar()->findChild<CInkWell *>(QStringLiteral("reserveTimeTap")));
        auto *picker = f->r.f.navigator.findChild<OmniDateTimePicker *>();
        QVERIFY(picker);
        const QDate today(2026, 12, 16);
        const QDate tomorrow = today.addDays(1);
        auto *days = picker->findChild<DayPicker *>();
        QVERIFY(days && !days->isDisabled(today));
        QWidget *cell = days->cellFor(tomorrow);
        QVERIFY(cell);
        QTest::mouseClick(cell, Qt::LeftButton);
        QTest::mouseClick(picker->body()->buttonRow()->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(page->controller()->reserveTime().date(), tomorrow);
        // Waits for the first picker to be gone, otherwise the lookup after the second tap could
        // find the old one.
        QTRY_VERIFY(!f->r.f.navigator.findChild<OmniDateTimePicker *>());
        QVERIFY(page->timeBar()->text().startsWith(QStringLiteral("예약 발송 : 12월 17일(목)")));

        f->tap(page->timeBar()->findChild<CInkWell *>(QStringLiteral("reserveTimeTap")));
        picker = f->r.f.navigator.findChild<OmniDateTimePicker *>();
        QVERIFY(picker);
        days = picker->findChild<DayPicker *>();
        QVERIFY(days);
        QVERIFY(!days->isDisabled(today));
        QVERIFY(days->cellFor(today));
        QVERIFY(days->isDisabled(QDate(2026, 12, 15)));
    }

    void noPickerWithoutExpiry_data() {
        QTest::addColumn<QString>("expiry");
        QTest::newRow("empty") << "";
        QTest::newRow("not a date") << "무기한";
    }
    // The expiry is stored before the screen opens. When it can't be read as a date, the tap must
    // leave no picker, no other dialog and an unchanged time.
    void noPickerWithoutExpiry() {
        QFETCH(QString, expiry);
        f->r.f.api.preference->setExpiredDate(expiry);
        MessageReserveSend *page = open();
        QVERIFY(page);
        const QDateTime before = page->controller()->reserveTime();
        f->tap(page->timeBar()->findChild<CInkWell *>(QStringLiteral("reserveTimeTap")));
        // Gives a dialog that opens with a delay the chance to appear before its absence is
        // checked.
        QTest::qWait(50);
        QVERIFY(!f->r.f.navigator.findChild<OmniDateTimePicker *>());
        QVERIFY(!f->r.f.navigator.topDialog());
        QCOMPARE(page->controller()->reserveTime(), before);
    }

    void headerAndMenu_data() {
        QTest::addColumn<QString>("roomType");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("one typed number")
            << "PERSONAL" << 1 << "010-9999-8888"
            << QStringList{QStringLiteral("reserveMenuCall"), QStringLiteral("reserveMenuSelectReceiver")};
        QTest::newRow("three typed numbers") << "GROUP" << 3 << "단체문자(3)"
                                             << QStringList{QStringLiteral("reserveMenuReceivers"),
                                                            QStringLiteral("reserveMenuSelectReceiver")};
        // Same number and title as the first row, yet another menu: the entries depend on the room
        // type and not just on how many numbers there are.
        QTest::newRow("a group's one member")
            << "CONTACT" << 1 << "010-9999-8888" << QStringList{QStringLiteral("reserveMenuReceivers")};
    }
    void headerAndMenu() {
        QFETCH(QString, roomType);
        QFETCH(int, count);
        QFETCH(QString, title);
        QFETCH(QStringList, entries);
        QList<ContactMobile> numbers;
        for (int i = 0; i < count; ++i)
            numbers << number(QStringLiteral("0109999888%1").arg(8 + i));
        // Lies under the new reservation so that the menu's way back to the selection has a page
        // to return to.
        f->r.f.navigator.push(new SelectReceiver({{QStringLiteral("from"), QStringLiteral("reserve")}}));
        MessageReserveSend *page = open({{QStringLiteral("opponents"), QVariant::fromValue(numbers)},
                                         {QStringLiteral("messageRoomType"), roomType}});
        QVERIFY(page);
        QCOMPARE(page->findChild<CustomText *>(QStringLiteral("messageReserveSendTitle"))->text(), title);
        QVERIFY(!page->findChild<CustomText *>(QStringLiteral("messageReserveSendSubTitle"))->isVisible());
        QStringList shown;
        // Gathers the entries in child order, which makes the comparison check their order too.
        // Other tappable children are skipped by name.
        for (CInkWell *entry : page->moreMenu()->findChildren<CInkWell *>())
            if (entry->objectName().startsWith(QStringLiteral("reserveMenu")))
                shown << entry->objectName();
        QCOMPARE(shown, entries);
        if (roomType == QStringLiteral("GROUP")) {
            // Opening the receivers must pass on the header's title and all three numbers, not
            // just the first.
            f->tap(page->moreMenu()->findChild<CInkWell *>(QStringLiteral("reserveMenuReceivers")));
            QCOMPARE(f->receivers.size(), 1);
            QCOMPARE(f->receivers[0].value(QStringLiteral("title")).toString(),
                     QStringLiteral("단체문자(3)"));
            QCOMPARE(f->receivers[0].value(QStringLiteral("receivers")).value<QList<ContactMobile>>().size(),
                     3);
        }
        if (entries.contains(QStringLiteral("reserveMenuSelectReceiver"))) {
            // Back to the selection under it.
            f->tap(page->moreMenu()->findChild<CInkWell *>(QStringLiteral("reserveMenuSelectReceiver")));
            QVERIFY(qobject_cast<SelectReceiver *>(f->r.f.navigator.topPage()));
        }
    }

    void numberNoticeAndKind() {
        MessageReserveSend *page = open();
        QVERIFY(page);
        QCOMPARE(page->inputRow()->kindLabel()->text(), QString());
        // 45 Hangul syllables are the longest such text still shown as SMS. One Latin letter more
        // tips it to LMS.
        type(page, QString(45, QChar(0xAC00)));
        QCOMPARE(page->inputRow()->kindLabel()->text(), QStringLiteral("SMS"));
        type(page, QString(45, QChar(0xAC00)) + u'a');
        QCOMPARE(page->inputRow()->kindLabel()->text(), QStringLiteral("LMS"));
        page->inputRow()->optionButton()->click();
        QVERIFY(page->optionView()->isVisible());
        QList<CInkWell *> tiles = page->optionView()->findChildren<CInkWell *>();
        QCOMPARE(tiles.size(), 4);
        // Called directly, without tapping a tile. The notice replaces the long text already in
        // the field and is not appended to it.
        page->controller()->infoForCallNumber();
        QCOMPARE(page->inputRow()->input()->text(),
                 QStringLiteral("1학년 3반 선생님의 전화번호는 0212345678 입니다."));
    }
};

QTEST_MAIN(TstReservationSend)
#include "tst_reservation_send.moc"
