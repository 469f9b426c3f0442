// The reserved-message screens drawn with the seeded stand-in: the list with an open bar, a new
// reservation with attachments, the group chooser, and a reservation in view and in edit mode.
#include "picture_tiles.h"
#include "reservation_fixture.h"

#include "gallery.h"
#include "ui/custom/custom_text_field.h"
#include "ui/message/dialog_group_reserve_list.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_reserve_modify.h"
#include "ui/message/message_reserve_modify_controller.h"
#include "ui/message/message_reserve_send.h"
#include "ui/message/message_reserve_send_controller.h"

#include <QImage>

using namespace marvik::data;

// Drives the reservation screens into fixed states and saves a picture of each through
// gallery::save, whose result is checked. What a picture looks like is not compared in these
// slots, so a test here fails when a screen can't be reached or saved. The suite's fixture f
// supplies the navigator, the seeded server and the temporary directory. Each slot first opens a
// page or dialog, then sets its state by a tap or straight through its controller, and saves last,
// because the picture shows whatever the navigator holds at that moment.
class TstReservationGallery : public ReservationSuite {
    Q_OBJECT
private:
    // Searches the list controller's rows, so openList() must have put a MessageReserve under the
    // navigator first; the result of findChild is used without a null check.
    MessageData row(qint64 messageSeq) const {
        for (const MessageData &r :
             f->r.f.navigator.findChild<MessageReserve *>()->controller()->messageList())
            if (r.messageSeq == messageSeq)
                return r;
        // An unknown messageSeq gives a default MessageData, not a failed test.
        return {};
    }

private Q_SLOTS:
    void listWithAnOpenBar() {
        QVERIFY(f->openList());
        // Index 1 is the second card. The tap goes to the inner messageReserveTap area, which is
        // what opens the bar.
        f->tap(f->all(QStringLiteral("messageReserveItem"))
                   .value(1)
                   ->findChild<QWidget *>(QStringLiteral("messageReserveTap")));
        QVERIFY(gallery::save(&f->r.f.navigator, QStringLiteral("reservation_list")));
    }

    void newReservationWithAttachments() {
        // The attachment has to be a real image file on disk, since the page loads a thumbnail
        // from its path.
        QImage picture(80, 60, QImage::Format_RGB32);
        picture.fill(QColor(0xFF4A90D9));
        const QString photo = f->dir.filePath(QStringLiteral("photo.png"));
        QVERIFY(picture.save(photo));
        ContactMobile one;
        one.contactMobile = QStringLiteral("01034560002");
        one.contactSeq = 504;
        one.contactName = QStringLiteral("최수아");
        one.contactTypeDisplayName = QStringLiteral("동료");
        MessageReserveSend::open(
            {{QStringLiteral("opponents"), QVariant::fromValue(QList<ContactMobile>{one})},
             {QStringLiteral("messageRoomType"), QStringLiteral("PERSONAL")}});
        auto *page = qobject_cast<MessageReserveSend *>(f->r.f.navigator.topPage());
        QVERIFY(page);
        // The attachments are set as paths on the controller, which leaves the file picker out of
        // the test. One is a picture and one a text file, so both kinds of tile are drawn.
        page->controller()->attachFiles.attachments.set({photo, f->file(QStringLiteral("notes.txt"), "n")});
        page->inputRow()->input()->setText(QStringLiteral("내일 현장학습 준비물 안내드립니다."));
        page->controller()->isOptionShow.set(true);
        // Pictures appear some time after the attachments are set; saving without this wait could
        // catch empty tiles.
        QTRY_VERIFY(picturesShown(page));
        QVERIFY(gallery::save(&f->r.f.navigator, QStringLiteral("reservation_send")));
    }

    void groupChooser() {
        QVERIFY(f->openList());
        showGroupReserveListPopup();
        // The rows exist only once the group request is answered, so the tap on the third row
        // below has to come after this.
        QVERIFY(f->r.f.api.settle());
        QWidget *dialog = f->r.f.navigator.topDialog();
        QVERIFY(dialog);
        f->tap(dialog->findChildren<QWidget *>(QStringLiteral("groupPopupItem")).value(2));
        QVERIFY(gallery::save(&f->r.f.navigator, QStringLiteral("reservation_group_chooser")));
    }

    void viewAndEdit() {
        QVERIFY(f->openList());
        f->r.f.navigator.push(new MessageReserveModify(MessageReserve::modifyArguments(row(703), false)));
        QVERIFY(gallery::save(&f->r.f.navigator, QStringLiteral("reservation_view")));
        auto *page = qobject_cast<MessageReserveModify *>(f->r.f.navigator.topPage());
        QVERIFY(page);
        // Switches the page already shown into editing, so both pictures come from the same page
        // and the same reservation.
        page->controller()->isEditing.set(true);
        QVERIFY(gallery::save(&f->r.f.navigator, QStringLiteral("reservation_edit")));
    }
};

QTEST_MAIN(TstReservationGallery)
#include "tst_reservation_gallery.moc"
