// A changed reservation is cancelled and sent again; a resend the server took counts as sent even
// when its record does not read: the screen closes, nothing offers to send it once more.
#include "reservation_fixture.h"

#include "ui/custom/custom_text_field.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_reserve_modify.h"
#include "ui/message/message_reserve_modify_controller.h"

using namespace marvik::sandbox;
using namespace marvik::data;

class TstSendsReservation : public ReservationSuite {
    Q_OBJECT
private Q_SLOTS:
    void aTakenResendWithAnUnreadableRecordIsSent() {
        MessageReserve *list = f->openList();
        QVERIFY(list);
        std::optional<MessageData> reservation;
        for (const MessageData &row : list->controller()->messageList())
            if (row.messageSeq == 701)
                reservation = row;
        QVERIFY(reservation);
        auto *page = new MessageReserveModify(MessageReserve::modifyArguments(*reservation, true));
        f->r.f.navigator.push(page);
        QTRY_VERIFY(page->isVisible());
        f->r.f.api.server->scriptOnce(
            "POST", QStringLiteral("/message/send"),
            Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), R"({"not": "a list"})"));
        page->inputRow()->input()->setText(QStringLiteral("바뀐 안내"));
        f->tap(page->inputRow()->sendButton());
        QTRY_COMPARE_WITH_TIMEOUT(f->r.f.navigator.topPage(), static_cast<QWidget *>(list), 5000);
        QVERIFY(f->r.f.api.settle());
        QCOMPARE(f->requests("/message/reservation-cancel").size(), 1);
        QCOMPARE(f->requests("/message/send").size(), 1);
        QVERIFY(f->popupText() != MessageReserveModifyController::resendFailedText);
    }
};

QTEST_MAIN(TstSendsReservation)
#include "tst_sends_reservation.moc"
