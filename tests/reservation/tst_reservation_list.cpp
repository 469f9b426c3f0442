// The reserved-message list against the seeded stand-in: titles, second lines and the date table,
// the action bars, the cancel confirmation and a refused cancel, and what "보기"/"수정" open.
#include "reservation_fixture.h"

#include "ui/message/message_reserve_modify.h"
#include "ui/message/message_reserve_modify_controller.h"

using namespace marvik::sandbox;
using namespace marvik::data;

namespace {

// Tests the reservation list at two levels: the static text functions on hand-made rows, and the
// screen itself with three seeded reservations, 701, 703 and 702 in that order. On screen a test
// opens the list, taps parts of a card by row number and object name, and then reads the cards,
// the popup, the top page or the request log. The cards are looked up anew for each access because
// a reload replaces them. A bar has to be opened by a tap on its card before the buttons in it are
// tapped, and a test that changes the server's answer queues it before the action that sends the
// request.
MessageData reservation(const QString &roomType, qint64 groupCnt, const QString &sendDate) {
    MessageData row;
    row.messageRoomType = roomType;
    row.groupCnt = groupCnt;
    // An empty date leaves sendDate without a value, which is not the same as an empty text in it.
    // The case of the address-book group without a date depends on this.
    if (!sendDate.isEmpty())
        row.sendDate = sendDate;
    return row;
}

} // namespace

class TstReservationList : public ReservationSuite {
    Q_OBJECT
private:
    QList<QWidget *> cards() const { return f->all(QStringLiteral("messageReserveItem")); }
    // A row beyond the last card gives a null card, which is then dereferenced, so callers use
    // only rows they know to exist. A null result means that the card has no such part.
    QWidget *part(int row, const QString &name) const {
        return cards().value(row)->findChild<QWidget *>(name);
    }
    QString textOf(int row, const QString &name) const {
        auto *text = cards().value(row)->findChild<CustomText *>(name);
        return text ? text->text() : QStringLiteral("<none>");
    }

private Q_SLOTS:
    // The expected texts take the current year to be 2026: a date in that year shows no year, a
    // date in 2027 does. The hour is turned into a twelve-hour one, so 14:30 becomes "오후 2:30" and
    // 09:05 becomes "오전 9:05".
    void rowTexts_data() {
        QTest::addColumn<MessageData>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subTitle");
        QTest::addColumn<QString>("time");
        MessageData contact =
            reservation(QStringLiteral("PERSONAL"), 1, QStringLiteral("2026-03-04 14:30:00"));
        contact.contactName = QStringLiteral("최수아");
        contact.contactTypeDisplayName = QStringLiteral("동료");
        contact.opponentNumber = QStringLiteral("01034560002");
        QTest::newRow("a contact this year") << contact << "최수아"
                                             << "동료 010-3456-0002"
                                             << "3월 4일(수) 오후 2:30 에 발송 예약 됨";
        // Without a contact name the title is empty and the second line holds just the number,
        // grouped 3-4-4: 01099998888 becomes 010-9999-8888.
        MessageData unknown =
            reservation(QStringLiteral("PERSONAL"), 1, QStringLiteral("2027-01-05 09:05:00"));
        unknown.opponentNumber = QStringLiteral("01099998888");
        QTest::newRow("a number of no contact, next year") << unknown << ""
                                                           << "010-9999-8888"
                                                           << "2027년 1월 5일(화) 오전 9:05 에 발송 예약 됨";
        // For several recipients the title is built from the room type and groupCnt, so a count of
        // 3 gives "단체문자(3)" for "GROUP" and "그룹문자(3)" for "CONTACT". The second line is empty for
        // both.
        QTest::newRow("typed numbers")
            << reservation(QStringLiteral("GROUP"), 3, QStringLiteral("2026-12-18 08:00:00")) << "단체문자(3)"
            << ""
            << "12월 18일(금) 오전 8:00 에 발송 예약 됨";
        // With no date the time part is empty and the fixed ending stays, including its leading
        // space.
        QTest::newRow("an address-book group without a date")
            << reservation(QStringLiteral("CONTACT"), 3, QString()) << "그룹문자(3)"
            << ""
            << " 에 발송 예약 됨";
    }
    // These are static functions of the row alone, so no list is opened here.
    void rowTexts() {
        QFETCH(MessageData, row);
        QFETCH(QString, title);
        QFETCH(QString, subTitle);
        QFETCH(QString, time);
        QCOMPARE(MessageReserve::getTitle(row), title);
        QCOMPARE(MessageReserve::getSubTitle(row), subTitle);
        QCOMPARE(MessageReserve::getSendTimeText(row), time);
    }

    void seededRowsOnScreen() {
        QVERIFY(f->openList());
        QCOMPARE(cards().size(), 3);
        // The stand-in's order: by sending time.
        QCOMPARE(textOf(0, QStringLiteral("messageReserveTitle")), QStringLiteral("단체문자(2)"));
        // The recipients button belongs to reservations for several people; the personal one in
        // row 2 has none and shows a second line in its place.
        QVERIFY(part(0, QStringLiteral("messageReserveReceivers")));
        QCOMPARE(textOf(0, QStringLiteral("messageReserveSubTitle")), QStringLiteral("<none>"));
        QCOMPARE(textOf(0, QStringLiteral("messageReserveTime")),
                 QStringLiteral("12월 18일(금) 오전 8:00 에 발송 예약 됨"));
        QCOMPARE(textOf(1, QStringLiteral("messageReserveTitle")), QStringLiteral("그룹문자(2)"));
        QCOMPARE(textOf(2, QStringLiteral("messageReserveTitle")), QStringLiteral("최수아"));
        QVERIFY(!part(2, QStringLiteral("messageReserveReceivers")));
        QVERIFY(!textOf(2, QStringLiteral("messageReserveSubTitle")).isEmpty());
        QVERIFY(!f->find(QStringLiteral("messageReserveEmpty"))->isVisible());

        // "수신인" asks the server for the recipients of that reservation.
        f->tap(part(0, QStringLiteral("messageReserveReceivers")));
        // The fixture records the arguments each time the recipients are opened, which lets the
        // test check the request without reading that screen.
        QCOMPARE(f->receivers.size(), 1);
        QCOMPARE(f->receivers[0].value(QStringLiteral("groupId")).toString(), QStringLiteral("RSV-1"));
        QCOMPARE(f->receivers[0].value(QStringLiteral("sendDate")).toString(),
                 QStringLiteral("2026-12-18 08:00:00"));
        QCOMPARE(f->receivers[0].value(QStringLiteral("title")).toString(), QStringLiteral("단체문자(2)"));
        // The arguments name the reservation by group id and date; a "receivers" entry would mean
        // that a ready list had been handed over.
        QVERIFY(!f->receivers[0].contains(QStringLiteral("receivers")));
        // The tap on the button leaves the card's bar closed.
        QVERIFY(!part(0, QStringLiteral("messageReserveActions"))->isVisible());
    }

    // The empty reply is queued first, because opening the list is what sends the request.
    void anEmptyListSaysSo() {
        f->r.f.api.server->scriptOnce("GET", QStringLiteral("/message/reservation-list/101"),
                                      Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), "[]"));
        QVERIFY(f->openList());
        QVERIFY(cards().isEmpty());
        QVERIFY(f->find(QStringLiteral("messageReserveEmpty"))->isVisible());
        QCOMPARE(f->find<CustomText>(QStringLiteral("messageReserveEmpty"))->text(),
                 QStringLiteral("문자목록이 없습니다."));
    }

    void barsOpenAndCloseByThemselves() {
        QVERIFY(f->openList());
        // Looks the bar up at each call. The bar exists in a closed card too, so its visibility is
        // what tells open from closed.
        const auto open = [this](int row) {
            return part(row, QStringLiteral("messageReserveActions"))->isVisible();
        };
        QVERIFY(!open(0) && !open(1) && !open(2));
        f->tap(part(0, QStringLiteral("messageReserveTap")));
        QVERIFY(open(0) && !open(1) && !open(2));
        // Opening row 2 leaves row 0 open, and a second tap on row 0 closes that one alone: each
        // card keeps its own state.
        f->tap(part(2, QStringLiteral("messageReserveTap")));
        QVERIFY(open(0) && !open(1) && open(2));
        f->tap(part(0, QStringLiteral("messageReserveTap")));
        QVERIFY(!open(0) && !open(1) && open(2));
    }

    void cancelConfirmation() {
        MessageReserve *list = f->openList();
        QVERIFY(list);
        // Reads the log again at each call, so one name serves for the counts before and after
        // each step.
        const auto cancels = [this] { return f->requests("/message/reservation-cancel"); };
        f->tap(part(0, QStringLiteral("messageReserveTap")));
        // The cancel button sits in the bar, which the tap before this one opened. The bar stays
        // open through the refused attempts, so later steps tap the button directly.
        f->tap(part(0, QStringLiteral("messageReserveCancel")));
        QCOMPARE(f->popupText(), QStringLiteral("예약한 문자를 취소하겠습니까?"));
        // "취소" sends nothing.
        QVERIFY(f->press(QStringLiteral("popupNegative")));
        // Waiting first gives a request sent by mistake the time to reach the log; an immediate
        // check for an empty log would prove little.
        QVERIFY(f->r.f.api.settle());
        QVERIFY(cancels().isEmpty());
        QCOMPARE(cards().size(), 3);

        // Refused: the server's message, no toast, no reload; the row stays.
        f->r.f.api.server->scriptOnce(
            "POST", QStringLiteral("/message/reservation-cancel"),
            Reply::envelope(QStringLiteral("400"), QStringLiteral("취소할 수 없습니다.")));
        f->tap(part(0, QStringLiteral("messageReserveCancel")));
        QVERIFY(f->press(QStringLiteral("popupConfirm")));
        QVERIFY(f->r.f.api.settle());
        QCOMPARE(cancels().size(), 1);
        QCOMPARE(f->popupText(), QStringLiteral("취소할 수 없습니다."));
        f->closeDialogs();
        // One list request means the opening load alone.
        QCOMPARE(f->requests("/message/reservation-list/101").size(), 1);
        QCOMPARE(cards().size(), 3);

        // Taken: the toast, the list anew without it, every bar closed.
        f->tap(part(0, QStringLiteral("messageReserveCancel")));
        QVERIFY(f->press(QStringLiteral("popupConfirm")));
        QVERIFY(f->r.f.api.settle());
        // The request carries the messageSeq of the row that was tapped, 701 for row 0.
        QCOMPARE(QString::fromUtf8(cancels().last().part("messageSeq")->data), QStringLiteral("701"));
        QCOMPARE(f->popupText(), QStringLiteral("예약문자가 취소되었습니다."));
        QCOMPARE(f->requests("/message/reservation-list/101").size(), 2);
        QCOMPARE(cards().size(), 2);
        // Row 0 is now a different reservation, since 701 is gone. An open state kept by row
        // number would show up here as an open bar.
        QVERIFY(!part(0, QStringLiteral("messageReserveActions"))->isVisible());
    }

    void viewAndModifyOpenTheReservation() {
        QVERIFY(f->openList());
        // The row is copied before the screen changes, so the comparisons below do not depend on
        // the list staying as it was.
        const MessageData personal =
            f->r.f.navigator.findChild<MessageReserve *>()->controller()->messageList()[2];
        f->tap(part(2, QStringLiteral("messageReserveTap")));
        f->tap(part(2, QStringLiteral("messageReserveView")));
        auto *view = qobject_cast<MessageReserveModify *>(f->r.f.navigator.topPage());
        QVERIFY(view);
        const QVariantMap shown = view->arguments();
        // A QVariantMap returns its keys in sorted order, so this comparison fixes the exact set
        // of arguments: one key more or less fails it.
        QCOMPARE(QStringList(shown.keys()),
                 (QStringList{QStringLiteral("contactName"), QStringLiteral("contactSeq"),
                              QStringLiteral("contactTypeDisplayName"), QStringLiteral("messageData"),
                              QStringLiteral("messageRoomType"), QStringLiteral("opponentNumber"),
                              QStringLiteral("opponents"), QStringLiteral("roomId")}));
        // The single reservation travels as a list of one, which is why the test takes first().
        QCOMPARE(shown.value(QStringLiteral("messageData")).value<QList<MessageData>>().first().messageSeq,
                 qint64(702));
        QCOMPARE(shown.value(QStringLiteral("opponents")).value<QList<ContactMobile>>().first().contactMobile,
                 personal.getContactMobile().contactMobile);
        // roomId may have no value; it is then passed as an empty text.
        QCOMPARE(shown.value(QStringLiteral("roomId")).toString(), personal.roomId.value_or(QString()));
        QCOMPARE(shown.value(QStringLiteral("contactSeq")).toLongLong(), personal.contactSeq);
        QCOMPARE(shown.value(QStringLiteral("contactName")).toString(), QStringLiteral("최수아"));
        QCOMPARE(shown.value(QStringLiteral("opponentNumber")).toString(), QStringLiteral("01034560002"));
        QCOMPARE(shown.value(QStringLiteral("messageRoomType")).toString(), QStringLiteral("PERSONAL"));
        QVERIFY(!view->controller()->isEditMode());
        f->r.f.navigator.pop();

        // The bar of row 2 is still open after coming back, so "수정" can be tapped without opening
        // it again.
        f->tap(part(2, QStringLiteral("messageReserveModify")));
        auto *edit = qobject_cast<MessageReserveModify *>(f->r.f.navigator.topPage());
        QVERIFY(edit);
        // A change is opened with the same arguments as a view plus "from", and that extra entry
        // is what puts the page into edit mode.
        QVariantMap expected = shown;
        expected.insert(QStringLiteral("from"), QStringLiteral("modify"));
        QCOMPARE(QStringList(edit->arguments().keys()), QStringList(expected.keys()));
        QCOMPARE(edit->arguments().value(QStringLiteral("from")).toString(), QStringLiteral("modify"));
        QVERIFY(edit->controller()->isEditMode());
        // Coming back without a change does not reload the list.
        f->r.f.navigator.pop();
        QCOMPARE(f->requests("/message/reservation-list/101").size(), 1);
    }

    void newReservationButtons() {
        QVERIFY(f->openList());
        // A tap on the button goes to its inner tapArea(), the widget that takes the press.
        f->tap(f->find<BottomButton>(QStringLiteral("messageReserveSingle"))->tapArea());
        auto *selection = qobject_cast<SelectReceiver *>(f->r.f.navigator.topPage());
        QVERIFY(selection);
        // "reserve" tells the selection screen that its result is meant for a reservation.
        QCOMPARE(selection->controller()->from, QStringLiteral("reserve"));
        f->r.f.navigator.pop();
        // The group button opens a dialog over the list, whereas the single button pushes a page.
        f->tap(f->find<BottomButton>(QStringLiteral("messageReserveGroup"))->tapArea());
        QVERIFY(f->r.f.navigator.topDialog());
        QCOMPARE(f->r.f.navigator.topDialog()->objectName(), QStringLiteral("groupReserveListPopup"));
    }

    void theListGoesWithItsScreen() {
        QVERIFY(f->openList());
        QVERIFY(Get::isRegistered<MessageReserveController>());
        f->r.f.navigator.pop();
        // The controller leaves the registry when the popped page is destroyed, and that deletion
        // waits as a posted event until it is sent here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Get::isRegistered<MessageReserveController>());
    }
};

QTEST_MAIN(TstReservationList)
#include "tst_reservation_list.moc"
