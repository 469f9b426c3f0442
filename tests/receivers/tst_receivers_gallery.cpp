// The receiver selection with chosen receivers as chips, and the recipients dialog with more rows
// than its area holds, drawn with the seeded stand-in.
#include "receivers_fixture.h"

#include "core/widgets/design_units.h"
#include "gallery.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_text_field.h"

#include <QTest>

using namespace marvik::data;

class TstReceiversGallery : public ReceiversSuite {
    Q_OBJECT
private Q_SLOTS:
    // Fills the page by the routes a receiver can come in: by argument, by tapping a listed row
    // and by typing a number, then saves the picture.
    void selectionWithChips() {
        // A number of the conversation that is not in the address book: neither name nor type.
        ContactMobile unknown;
        unknown.contactMobile = QStringLiteral("01099990001");
        SelectReceiver *page =
            f->open({{QStringLiteral("contactSeq"), 401},
                     {QStringLiteral("opponentNumber"), QStringLiteral("01023450002")},
                     {QStringLiteral("selectedList"), QVariant::fromValue(QList<ContactMobile>{unknown})}});
        QVERIFY(page);
        // With no name to show, the chip falls back to the number, hyphenated: 01099990001 becomes
        // 010-9999-0001.
        QCOMPARE(SelectReceiver::getSelectedName(unknown), QStringLiteral("010-9999-0001"));
        // The index depends on the seeded list; if row 4 is not a CheckRow the cast gives null and
        // the test stops here.
        auto *second = qobject_cast<CheckRow *>(page->listView()->rowWidget(4));
        QVERIFY(second);
        ReceiversFixture::tap(second->tapArea());
        page->field()->setText(QStringLiteral("010-9999-8888"));
        ReceiversFixture::tap(page->findChild<CInkWell *>(QStringLiteral("receiverPlus")));
        // Waits past the debounce first, so that work it delays has begun before settle() waits
        // for the server.
        QTest::qWait(SeleceReceiverController::debounceMs + 100);
        QVERIFY(f->f.api.settle());
        // The opponent number and the unknown one came with the arguments; the tapped row and the
        // typed number make four.
        QCOMPARE(page->controller()->opponents().size(), 4);
        QVERIFY(gallery::save(&f->f.navigator, QStringLiteral("select_receiver_chips")));
    }

    void recipientsDialogWithMoreRowsThanFit() {
        QList<ContactMobile> many;
        for (int i = 0; i < 12; ++i) {
            ContactMobile r;
            r.contactName = QStringLiteral("홍길동 %1").arg(i + 1, 3, 10, QLatin1Char('0'));
            // Rows 0, 3, 6 and 9 get no type. Of the others, odd ones such as 1 and 5 are "어머니"
            // and even ones such as 2 and 4 are "학생", so the picture shows rows with and without a
            // label.
            if (i % 3)
                r.contactTypeDisplayName = i % 2 ? QStringLiteral("어머니") : QStringLiteral("학생");
            // Padding to four digits keeps the numbers at eleven: 01070000000 up to 01070000011.
            r.contactMobile = QStringLiteral("0107000%1").arg(i, 4, 10, QLatin1Char('0'));
            many << r;
        }
        MessageServices::instance().showReserveReceiver(
            {{QStringLiteral("receivers"), QVariant::fromValue(many)},
             {QStringLiteral("title"), QStringLiteral("단체문자(12)")}});
        QVERIFY(gallery::save(&f->f.navigator, QStringLiteral("reserve_receiver_dialog")));
    }
};

QTEST_MAIN(TstReceiversGallery)
#include "tst_receivers_gallery.moc"
