// The receiver selection on the real REST client against the seeded stand-in (six seeded cards and
// 230 generated ones): the "+" button, the first choice from a conversation, openings stacked over
// one another, overtaken searches, paging, and the roads of "확인".
#include "receivers_fixture.h"

#include "core/widgets/design_units.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_text_field.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;
using namespace std::chrono_literals;

namespace {

// The answer to an empty field, to blanks and to text with letters in it: "010-abcd-1234" gets
// this toast, not phoneOnly.
const QString askNumber = QStringLiteral("추가할 번호를 입력해주세요.");
// The answer to digits that do not form a phone number, such as "1234".
const QString phoneOnly = QStringLiteral("전화번호 형식만 추가 가능합니다.");
// The answer to a number that is entered again while it is still among the receivers.
const QString alreadyAdded = QStringLiteral("해당 번호는 이미 추가되어있습니다.");
// The seeded cards give 12 numbers ahead of the first 94 generated cards.
constexpr int firstPageRows = 106;

// Builds an entry for a selectedList argument. A contactSeq of 0 stands for a number that belongs
// to no card, as with a typed receiver.
ContactMobile receiver(const QString &number, qint64 contactSeq = 0, const QString &label = {}) {
    ContactMobile made;
    made.contactMobile = number;
    made.contactSeq = contactSeq;
    // An empty label leaves the optional unset, which is not the same as setting it to an empty
    // string.
    if (!label.isEmpty())
        made.contactTypeDisplayName = label;
    return made;
}

// The variant must hold exactly QList<ContactMobile>: value<QList<ContactMobile>>() on a variant
// of an unrelated type yields an empty list without any error.
QVariant list(const QList<ContactMobile> &receivers) {
    return QVariant::fromValue(receivers);
}

// Keeps the order of the input, so comparing the result also checks the order of the receivers or
// rows. An entry without a number becomes an empty string, so the length still matches.
QStringList numbers(const QList<ContactMobile> &receivers) {
    QStringList found;
    for (const ContactMobile &r : receivers)
        found << r.contactMobile.value_or(QString());
    return found;
}

// Reads the marks on the rows, which are separate from the receivers: a card with two numbers can
// have both rows marked while only one of them is a receiver. The tests therefore compare this
// list and opponents() one by one.
QStringList markedNumbers(const QList<ContactMobile> &rows) {
    QStringList found;
    for (const ContactMobile &r : rows)
        if (r.isSelected)
            found << r.contactMobile.value_or(QString());
    return found;
}

} // namespace

// The tests open the page through the inherited fixture f, drive it with taps and text, and then
// compare four things that must agree: the controller's receivers, the marks on the rows, the
// chips and the button label. Requests are read back from the server, opened conversations and
// reservations from the lists kept in f.
class TstSelectReceiver : public ReceiversSuite {
    Q_OBJECT
private:
    static SeleceReceiverController *controllerOf(SelectReceiver *page) { return page->controller(); }
    // Searches only the rows loaded so far, so a number on a later page gives -1 until that page
    // has arrived. A row without a number matches nothing.
    static qsizetype rowOf(SelectReceiver *page, const QString &number) {
        const auto &rows = page->controller()->list.rows();
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].contactMobile == number)
                return i;
        return -1;
    }
    // Taps the row of number, building it first.
    void tapRow(SelectReceiver *page, const QString &number) {
        // A failed check in this helper ends the helper alone. The test is recorded as failed, but
        // the caller goes on with its next line.
        const qsizetype index = rowOf(page, number);
        QVERIFY2(index >= 0, qPrintable(number));
        // The row may lie far outside the visible part. Scrolling there and handling the pending
        // events comes first, so that the widget exists when rowWidget is asked for it.
        page->listView()->scrollToRow(int(index));
        QCoreApplication::processEvents();
        // The cast gives null both for a row that has no widget and for a widget of another type;
        // the check below catches either.
        auto *row = qobject_cast<CheckRow *>(page->listView()->rowWidget(int(index)));
        QVERIFY(row);
        ReceiversFixture::tap(row->tapArea());
    }
    // Finds the texts by object name at any depth under the chips, one for each receiver shown.
    static QStringList chipTexts(SelectReceiver *page) {
        QStringList texts;
        for (CustomText *t : page->chips()->findChildren<CustomText *>(QStringLiteral("receiverChipText")))
            texts << t->text();
        return texts;
    }
    // Sets the whole text at once and taps "+". An accepted number empties the field, and that
    // starts a delayed search of its own, so a test that goes on to page through the list calls
    // waitForSearch first.
    void plus(SelectReceiver *page, const QString &typed) {
        page->field()->setText(typed);
        ReceiversFixture::tap(page->findChild<CInkWell *>(QStringLiteral("receiverPlus")));
    }
    // Without waiting after it: the conversation road has a timer of its own.
    static void confirm(SelectReceiver *page) {
        // Handles events once and returns. Results that need no reply, such as a reservation, can
        // be compared right away; those that follow a room lookup need QTRY_COMPARE.
        QTest::mouseClick(page->confirmButton()->tapArea(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCoreApplication::processEvents();
    }
    // Past the search that an emptied field starts.
    void waitForSearch() {
        // The debounce has to run out before settle is called. In the other order settle would
        // find no request to wait for and return before the search had begun.
        QTest::qWait(SeleceReceiverController::debounceMs + 100);
        QVERIFY(f->f.api.settle());
    }

private Q_SLOTS:
    void firstPageListsEveryNumberOfEachCard() {
        SelectReceiver *page = f->open();
        QVERIFY(page);
        // The first request is the one made by opening the page; without a chosen group it must
        // carry no groupSeq at all.
        const RecordedRequest first = f->listRequests().first();
        QCOMPARE(first.queryValue(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(first.queryValue(QStringLiteral("size")), QStringLiteral("100"));
        QVERIFY(!first.hasQuery(QStringLiteral("groupSeq")));
        const auto &rows = controllerOf(page)->list.rows();
        // The page size counts cards, but the rows count numbers: 100 cards are the 6 seeded ones
        // with 12 numbers and 94 generated ones with one each, so 12 + 94 = 106.
        QCOMPARE(rows.size(), firstPageRows);
        // 김민준's three numbers come first, each carrying the card's name.
        QCOMPARE(numbers(rows.mid(0, 3)),
                 (QStringList{QStringLiteral("01023450001"), QStringLiteral("01023450002"),
                              QStringLiteral("01023450003")}));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rows[i].contactName.value_or(QString()), QStringLiteral("김민준"));
        // The trailing space is part of the returned text.
        QCOMPARE(SelectReceiver::getGroupName(rows[1]), QStringLiteral("어머니 "));
        QVERIFY(page->chips()->isHidden());
        QCOMPARE(page->confirmButton()->label(), QStringLiteral("확인"));
    }

    // A toast in the row means that the input is refused, and the test then stops before it looks
    // at number, contactSeq and chip. A chip text is given only for a typed receiver; for a listed
    // number the test derives it from the chosen row.
    void plusButton_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("number");
        // The streamed values must have exactly the column's type, hence qint64(0) in the rows
        // below: a plain 0 is an int, and QtTest aborts on the mismatch.
        QTest::addColumn<qint64>("contactSeq");
        QTest::addColumn<QString>("chip");
        QTest::newRow("empty field") << "" << askNumber << "" << qint64(0) << "";
        QTest::newRow("blanks only") << "   " << askNumber << "" << qint64(0) << "";
        QTest::newRow("letters") << "010-abcd-1234" << askNumber << "" << qint64(0) << "";
        QTest::newRow("four digits") << "1234" << phoneOnly << "" << qint64(0) << "";
        // Blanks around the number and the hyphens are dropped before the list is searched, so
        // this input finds the row of card 404.
        QTest::newRow("listed number, its row") << " 010-3456-0002 "
                                                << ""
                                                << "01034560002" << qint64(404) << "";
        // The receiver holds the bare digits, while its chip shows the number with hyphens.
        QTest::newRow("unknown number, a typed receiver") << "010-9999-8888"
                                                          << ""
                                                          << "01099998888" << qint64(0) << "010-9999-8888";
    }
    void plusButton() {
        QFETCH(QString, typed);
        QFETCH(QString, toast);
        QFETCH(QString, number);
        QFETCH(qint64, contactSeq);
        QFETCH(QString, chip);
        SelectReceiver *page = f->open();
        QVERIFY(page);
        plus(page, typed);
        // Refused input stays in the field exactly as typed, blanks included, and no receiver is
        // added.
        if (!toast.isEmpty()) {
            QCOMPARE(f->topPopupMessage(), toast);
            QVERIFY(controllerOf(page)->opponents().isEmpty());
            QCOMPARE(page->field()->text(), typed);
            return;
        }
        QCOMPARE(f->topPopupMessage(), QString());
        QCOMPARE(page->field()->text(), QString());
        const auto chosen = controllerOf(page)->opponents();
        QCOMPARE(numbers(chosen), QStringList{number});
        QCOMPARE(chosen.first().contactSeq, contactSeq);
        // A contactSeq other than 0 means that the number was found in the list, so the receiver
        // is that row and not a new entry.
        if (contactSeq) {
            // The card's own row, with its name; the row is marked.
            QCOMPARE(chosen.first().contactName.value_or(QString()), QStringLiteral("최수아"));
            QCOMPARE(chipTexts(page), QStringList{SelectReceiver::getSelectedName(chosen.first())});
            QCOMPARE(markedNumbers(controllerOf(page)->list.rows()), QStringList{number});
        } else {
            // A typed receiver has no card behind it: it gets a fixed label in place of a number
            // type, and no row may be marked for it.
            QCOMPARE(chosen.first().contactTypeDisplayName.value_or(QString()), QStringLiteral("추가"));
            QCOMPARE(chipTexts(page), QStringList{chip});
            QVERIFY(markedNumbers(controllerOf(page)->list.rows()).isEmpty());
        }
        QVERIFY(page->chips()->isVisible());
        QCOMPARE(page->confirmButton()->label(), QStringLiteral("확인(1개 추가)"));

        // The emptied field searches again; the receiver stays, and the same number is refused.
        waitForSearch();
        QCOMPARE(f->listRequests().last().queryValue(QStringLiteral("keyword")), QString());
        // The second entry must not take the receiver out. Only a tap on a row toggles; "+"
        // refuses a number that is already chosen, whether it was listed or typed.
        plus(page, typed);
        QCOMPARE(f->topPopupMessage(), alreadyAdded);
        QCOMPARE(controllerOf(page)->opponents().size(), 1);
    }

    // In these rows contactSeq 0 means that the opener knows only a number, a positive value names
    // a card, and a missing one asks for no first choice. "chosen" is compared with the receivers
    // and "marked" with the rows, both in order.
    void firstChoice_data() {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("marked");
        const QString unknown = QStringLiteral("01099998888");
        QTest::newRow("no contact, unknown number: a typed receiver, no row marked")
            << QVariantMap{{QStringLiteral("contactSeq"), 0}, {QStringLiteral("opponentNumber"), unknown}}
            << QStringList{unknown} << QStringList{};
        // The number belongs to card 403, which has two numbers. Only the given one becomes a
        // receiver, yet both rows are marked.
        QTest::newRow("no contact, a listed number: that row, its card marked")
            << QVariantMap{{QStringLiteral("contactSeq"), 0},
                           {QStringLiteral("opponentNumber"), QStringLiteral("01034560001")}}
            << QStringList{QStringLiteral("01034560001")}
            << QStringList{QStringLiteral("01034560001"), QStringLiteral("0212345678")};
        // The opener passes the number twice, as opponentNumber and inside selectedList; one
        // receiver must come out of it.
        QTest::newRow("no contact, number already chosen: counted once")
            << QVariantMap{{QStringLiteral("contactSeq"), 0},
                           {QStringLiteral("opponentNumber"), unknown},
                           {QStringLiteral("selectedList"),
                            list({receiver(unknown, 0, QStringLiteral("추가"))})}}
            << QStringList{unknown} << QStringList{};
        QTest::newRow("no contact, empty number: nothing")
            << QVariantMap{{QStringLiteral("contactSeq"), 0},
                           {QStringLiteral("opponentNumber"), QStringLiteral("")}}
            << QStringList{} << QStringList{};
        // The card decides here, not the number: opponentNumber is the second number of card 403,
        // but the first one is chosen. contactSeq comes as a string in this row and as an int in
        // the others, and both forms must work.
        QTest::newRow("a contact: its first number, that row marked")
            << QVariantMap{{QStringLiteral("contactSeq"), QStringLiteral("403")},
                           {QStringLiteral("opponentNumber"), QStringLiteral("0212345678")}}
            << QStringList{QStringLiteral("01034560001")} << QStringList{QStringLiteral("01034560001")};
        // Card 401 is already represented by its second number, so its first number is not added.
        // All three of its rows are marked although there is one receiver.
        QTest::newRow("a contact already chosen by another number: counted once")
            << QVariantMap{{QStringLiteral("contactSeq"), 401},
                           {QStringLiteral("opponentNumber"), QStringLiteral("01023450002")},
                           {QStringLiteral("selectedList"),
                            list({receiver(QStringLiteral("01023450002"), 401)})}}
            << QStringList{QStringLiteral("01023450002")}
            << QStringList{QStringLiteral("01023450001"), QStringLiteral("01023450002"),
                           QStringLiteral("01023450003")};
        // opponentNumber is left out altogether; the card alone is enough to see that it is
        // already chosen.
        QTest::newRow("a contact already chosen by its first number: counted once")
            << QVariantMap{{QStringLiteral("contactSeq"), 403},
                           {QStringLiteral("selectedList"),
                            list({receiver(QStringLiteral("01034560001"), 403)})}}
            << QStringList{QStringLiteral("01034560001")}
            << QStringList{QStringLiteral("01034560001"), QStringLiteral("0212345678")};
        QTest::newRow("from the floating menu: nothing")
            << QVariantMap{{QStringLiteral("canApplicate"), true}} << QStringList{} << QStringList{};
    }
    void firstChoice() {
        QFETCH(QVariantMap, arguments);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, marked);
        SelectReceiver *page = f->open(arguments);
        QVERIFY(page);
        QCOMPARE(numbers(controllerOf(page)->opponents()), chosen);
        QCOMPARE(markedNumbers(controllerOf(page)->list.rows()), marked);
        // -1 means that no first choice is waiting. A contact that was found must be reset to it,
        // or each later page would be searched for the same contact again.
        QCOMPARE(controllerOf(page)->contactSeq, qint64(-1));
        // Taking the label from confirmLabel checks the count that the page passes to it; the
        // wording itself is compared with literals in other tests.
        QCOMPARE(page->confirmButton()->label(), SeleceReceiverController::confirmLabel(chosen.size()));
        QCOMPARE(chipTexts(page).size(), chosen.size());
    }

    void rowsAndChips() {
        SelectReceiver *page = f->open();
        QVERIFY(page);
        // One number of a card: only it is a receiver; the re-marking marks the whole card.
        tapRow(page, QStringLiteral("01034560001"));
        QCOMPARE(numbers(controllerOf(page)->opponents()), QStringList{QStringLiteral("01034560001")});
        QCOMPARE(markedNumbers(controllerOf(page)->list.rows()), QStringList{QStringLiteral("01034560001")});
        tapRow(page, QStringLiteral("01034560002"));
        plus(page, QStringLiteral("01099998888"));
        // Three marks and three receivers, but not the same three. The typed receiver has no row,
        // and the second number of card 403 is marked only through its card.
        QCOMPARE(markedNumbers(controllerOf(page)->list.rows()),
                 (QStringList{QStringLiteral("01034560001"), QStringLiteral("0212345678"),
                              QStringLiteral("01034560002")}));
        QCOMPARE(page->confirmButton()->label(), QStringLiteral("확인(3개 추가)"));
        // A second tap takes a receiver out again.
        tapRow(page, QStringLiteral("01034560002"));
        QCOMPARE(numbers(controllerOf(page)->opponents()),
                 (QStringList{QStringLiteral("01034560001"), QStringLiteral("01099998888")}));
        // A chip's delete icon; the rows are marked again.
        const auto deletes = page->chips()->findChildren<CInkWell *>(QStringLiteral("receiverChipDelete"));
        QCOMPARE(deletes.size(), 2);
        ReceiversFixture::tap(deletes.first());
        QCOMPARE(numbers(controllerOf(page)->opponents()), QStringList{QStringLiteral("01099998888")});
        // With its only receiver gone, the whole card loses its marks, including the row that was
        // never a receiver itself.
        QVERIFY(markedNumbers(controllerOf(page)->list.rows()).isEmpty());
        QCOMPARE(chipTexts(page), QStringList{QStringLiteral("010-9999-8888")});
    }

    void searchKeepsReceiversAndDropsAnOlderKeyword() {
        // Replies for "홍길동" come late.
        f->f.api.server->scriptHandler("GET", ReceiversFixture::listPath, [this](const RecordedRequest &r) {
            // The reply is the seeded service's own; only its timing changes, and only for one
            // keyword. The handler is set before the page opens, so the first page passes through
            // it as well.
            Reply reply = f->f.api.server->seededService()->handle(r);
            if (r.queryValue(QStringLiteral("keyword")) == QLatin1String("홍길동"))
                reply.delay = 1500ms;
            return reply;
        });
        SelectReceiver *page = f->open();
        QVERIFY(page);
        tapRow(page, QStringLiteral("01023450002"));
        page->field()->setText(QStringLiteral("홍길동"));
        // The first search must really have been sent before the text changes again. Otherwise the
        // debounce would swallow it and there would be no older reply to arrive late. The count
        // includes the request for the first page.
        QTRY_COMPARE(f->listRequests().size(), 2);
        page->field()->setText(QStringLiteral("김-민준"));
        QTRY_COMPARE(f->listRequests().size(), 3);
        // The hyphen is taken out of the keyword before it is sent.
        QCOMPARE(f->listRequests().last().queryValue(QStringLiteral("keyword")), QStringLiteral("김민준"));
        QTRY_COMPARE(controllerOf(page)->list.rows().size(), 3);
        // The late "홍길동" page arrives and changes nothing.
        QVERIFY(f->f.api.settle());
        QTest::qWait(100);
        const auto &rows = controllerOf(page)->list.rows();
        QCOMPARE(numbers(rows), (QStringList{QStringLiteral("01023450001"), QStringLiteral("01023450002"),
                                             QStringLiteral("01023450003")}));
        // The rows of a search are new ones, so their marks have to be derived from the receivers
        // again: one chosen number marks all three rows of its card.
        QCOMPARE(markedNumbers(rows), numbers(rows));
        QCOMPARE(numbers(controllerOf(page)->opponents()), QStringList{QStringLiteral("01023450002")});

        // Nothing found: the empty text, the chips stay.
        page->field()->setText(QStringLiteral("없는이름"));
        // The receivers do not depend on what is listed, so an empty result leaves the chip in
        // place.
        QTRY_VERIFY(controllerOf(page)->list.rows().isEmpty());
        QVERIFY(page->listView()->emptyText()->isVisible());
        QCOMPARE(page->listView()->emptyText()->text(), QStringLiteral("검색조건에 맞는 연락처가 없습니다."));
        QCOMPARE(chipTexts(page).size(), 1);
    }

    void nextPageAtTheLastRowWithAWholeSeam() {
        SelectReceiver *page = f->open({{QStringLiteral("contactSeq"), 5150},
                                        {QStringLiteral("opponentNumber"), QStringLiteral("01070000150")}});
        QVERIFY(page);
        // The contact is on page 2: not chosen yet, and the rule waits.
        QVERIFY(controllerOf(page)->opponents().isEmpty());
        // contactSeq keeps the contact as a pending choice until a page that contains it arrives.
        QCOMPARE(controllerOf(page)->contactSeq, qint64(5150));
        // A pending contact does not make the page load ahead; only scrolling asks for page 2.
        QCOMPARE(f->listRequests().size(), 1);
        page->listView()->scrollToEnd();
        QTRY_COMPARE(f->listRequests().size(), 2);
        QCOMPARE(f->listRequests().last().queryValue(QStringLiteral("page")), QStringLiteral("2"));
        // The server records the request before the reply reaches the list, so the page number is
        // awaited separately.
        QTRY_COMPARE(controllerOf(page)->list.page(), 2);
        QVERIFY(f->f.api.settle());
        const auto &rows = controllerOf(page)->list.rows();
        // The 100 cards of page 2 have one number each: 106 + 100 = 206 rows. Index 105 is the
        // last row of page 1 and index 106 the first of page 2; both must be middle rows, so that
        // the two pages look like one block.
        QCOMPARE(rows.size(), firstPageRows + 100);
        QCOMPARE(rows.first().viewType, ViewType::top);
        QCOMPARE(rows[firstPageRows - 1].viewType, ViewType::middle);
        QCOMPARE(rows[firstPageRows].viewType, ViewType::middle);
        QCOMPARE(rows.last().viewType, ViewType::bottom);
        const QStringList listed = numbers(rows);
        // A set drops duplicates, so equal sizes prove that no number is listed twice across the
        // two pages.
        QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
        // The former last row is drawn again as a middle row.
        auto *seam = qobject_cast<CheckRow *>(page->listView()->rowWidget(firstPageRows - 1));
        QVERIFY(seam);
        QCOMPARE(seam->viewType(), ViewType::middle);
        // The arrival of page 2 completes the pending choice and clears contactSeq.
        QCOMPARE(numbers(controllerOf(page)->opponents()), QStringList{QStringLiteral("01070000150")});
        QCOMPARE(controllerOf(page)->contactSeq, qint64(-1));
    }

    // The receiver is first known by its number alone and later appears as the row of a card. The
    // two must be matched by number.
    void aTypedNumberListedLaterIsCountedOnce() {
        SelectReceiver *page = f->open();
        QVERIFY(page);
        plus(page, QStringLiteral("010-7000-0150"));
        // The search of the emptied field loads page 1 again, so it has to be finished before
        // scrolling asks for page 2.
        waitForSearch();
        page->listView()->scrollToEnd();
        QTRY_COMPARE(controllerOf(page)->list.page(), 2);
        QVERIFY(f->f.api.settle());
        // This tap neither adds a second receiver nor takes the first one out.
        tapRow(page, QStringLiteral("01070000150"));
        QCOMPARE(numbers(controllerOf(page)->opponents()), QStringList{QStringLiteral("01070000150")});
        QCOMPARE(page->confirmButton()->label(), QStringLiteral("확인(1개 추가)"));
    }

    void aSelectionOverAConversationOverASelectionStartsFresh() {
        // The floating menu's road: a selection, then its conversation above it.
        SelectReceiver *below = f->open({{QStringLiteral("canApplicate"), true}});
        QVERIFY(below);
        tapRow(below, QStringLiteral("01034560002"));
        confirm(below);
        // One receiver means that a room lookup comes first, so the conversation opens only after
        // a reply. The depth of 3 is the first page, the selection and the conversation.
        QTRY_COMPARE(f->conversations.size(), 1);
        QCOMPARE(f->f.navigator.depth(), 3);
        QCOMPARE(f->f.navigator.pageAt(1), static_cast<QWidget *>(below));
        // Taken as a copy, because f->conversations grows further down.
        const QVariantMap conversation = f->conversations.first();

        // The conversation's "수신인 추가/삭제".
        const QVariantMap arguments{
            {QStringLiteral("contactSeq"), 404},
            {QStringLiteral("opponentNumber"), QStringLiteral("01034560002")},
            {QStringLiteral("selectedList"), conversation.value(QStringLiteral("opponents"))}};
        SelectReceiver *above = f->open(arguments);
        QVERIFY(above);
        // Each opening needs a controller of its own; with a shared one, the choices made above
        // would show up in the selection beneath.
        QVERIFY(above->controller() != below->controller());
        // The receiver arrives both in selectedList and as the first choice, and counts once.
        QCOMPARE(numbers(controllerOf(above)->opponents()), QStringList{QStringLiteral("01034560002")});
        plus(above, QStringLiteral("01099998888"));
        QCOMPARE(controllerOf(above)->opponents().size(), 2);

        // Back leaves the opener's list and the selection beneath as they were.
        f->f.navigator.maybePop();
        QCoreApplication::processEvents();
        // The page must work on its own copy of selectedList. If it changed the opener's list,
        // cancelling would still leave the added number there.
        QCOMPARE(numbers(arguments.value(QStringLiteral("selectedList")).value<QList<ContactMobile>>()),
                 QStringList{QStringLiteral("01034560002")});
        QCOMPARE(numbers(controllerOf(below)->opponents()), QStringList{QStringLiteral("01034560002")});
        QCOMPARE(controllerOf(below)->list.rows().size(), firstPageRows);

        // Again, and confirmed: it and the conversation close; 500 ms later the new conversation.
        above = f->open(arguments);
        QVERIFY(above);
        plus(above, QStringLiteral("01099998888"));
        confirm(above);
        QTRY_COMPARE(f->f.navigator.depth(), 2);
        QCOMPARE(f->f.navigator.topPage(), static_cast<QWidget *>(below));
        // This must be checked before the delay has passed: the old pages are already closed and
        // the new conversation is not open yet.
        QCOMPARE(f->conversations.size(), 1);
        QTRY_COMPARE(f->conversations.size(), 2);
        // With two receivers there is no single contact or room to pass on, so opponents is the
        // only argument.
        QCOMPARE(f->conversations.last().keys(), QStringList{QStringLiteral("opponents")});
        QCOMPARE(
            numbers(f->conversations.last().value(QStringLiteral("opponents")).value<QList<ContactMobile>>()),
            (QStringList{QStringLiteral("01034560002"), QStringLiteral("01099998888")}));
        QCOMPARE(f->f.navigator.depth(), 3);
        QCOMPARE(numbers(controllerOf(below)->opponents()), QStringList{QStringLiteral("01034560002")});
    }

    // The reservation is handed over during the tap itself, so its result is compared without
    // waiting. The page stays open, which lets the same selection be confirmed twice: one receiver
    // gives PERSONAL, two give GROUP.
    void confirmForAReservation() {
        SelectReceiver *page = f->open(
            {{QStringLiteral("canApplicate"), true}, {QStringLiteral("from"), QStringLiteral("reserve")}});
        QVERIFY(page);
        tapRow(page, QStringLiteral("01034560002"));
        confirm(page);
        QCOMPARE(f->reservations.size(), 1);
        QCOMPARE(f->reservations[0].value(QStringLiteral("messageRoomType")).toString(),
                 QStringLiteral("PERSONAL"));
        QCOMPARE(numbers(f->reservations[0].value(QStringLiteral("opponents")).value<QList<ContactMobile>>()),
                 QStringList{QStringLiteral("01034560002")});
        plus(page, QStringLiteral("01099998888"));
        confirm(page);
        QCOMPARE(f->reservations.size(), 2);
        QCOMPARE(f->reservations[1].value(QStringLiteral("messageRoomType")).toString(),
                 QStringLiteral("GROUP"));
        QCOMPARE(f->reservations[1].value(QStringLiteral("opponents")).value<QList<ContactMobile>>().size(),
                 2);
        // No room is looked up and the selection stays.
        QVERIFY(f->f.api.server->requestsTo(QStringLiteral("/message/roomId/101")).isEmpty());
        QCOMPARE(f->f.navigator.topPage(), static_cast<QWidget *>(page));
        QVERIFY(f->conversations.isEmpty());
    }

    void confirmWithOneReceiverLooksUpItsRoom() {
        SelectReceiver *page = f->open();
        QVERIFY(page);
        tapRow(page, QStringLiteral("01034560001"));
        // Copied before confirming, to compare the fields of the chosen row with the arguments of
        // the conversation.
        const ContactMobile chosen = controllerOf(page)->opponents().first();
        confirm(page);
        QTRY_COMPARE(f->conversations.size(), 1);
        const auto lookups = f->f.api.server->requestsTo(QStringLiteral("/message/roomId/101"));
        QCOMPARE(lookups.size(), 1);
        QCOMPARE(lookups.first().method, QByteArray("POST"));
        QCOMPARE(QJsonDocument::fromJson(lookups.first().body)
                     .object()
                     .value(QStringLiteral("recvPhoneNum"))
                     .toString(),
                 QStringLiteral("01034560001"));
        const QVariantMap opened = f->conversations.first();
        // QVariantMap returns its keys sorted, so the expected list is alphabetical. Comparing the
        // whole list also catches an argument too many.
        QCOMPARE(opened.keys(),
                 (QStringList{QStringLiteral("contactName"), QStringLiteral("contactSeq"),
                              QStringLiteral("contactTypeDisplayName"), QStringLiteral("opponentNumber"),
                              QStringLiteral("opponents"), QStringLiteral("roomId")}));
        QCOMPARE(opened.value(QStringLiteral("roomId")).toString(), QStringLiteral("R-101-01034560001"));
        QCOMPARE(opened.value(QStringLiteral("contactSeq")).toLongLong(), 403);
        QCOMPARE(opened.value(QStringLiteral("contactName")).toString(), QStringLiteral("박지훈"));
        // The argument named contactTypeDisplayName is filled from contactMobileTypeName, not from
        // the field that shares its name.
        QCOMPARE(opened.value(QStringLiteral("contactTypeDisplayName")).toString(),
                 chosen.contactMobileTypeName.value_or(QString()));
        QCOMPARE(opened.value(QStringLiteral("opponentNumber")).toString(), QStringLiteral("01034560001"));
        QCOMPARE(numbers(opened.value(QStringLiteral("opponents")).value<QList<ContactMobile>>()),
                 QStringList{QStringLiteral("01034560001")});
        // From the floating menu the selection stays beneath the conversation.
        QCOMPARE(f->f.navigator.depth(), 3);
        QCOMPARE(f->f.navigator.pageAt(1), static_cast<QWidget *>(page));
    }

    void confirmWithSeveralReceiversOpensAtOnce() {
        SelectReceiver *page = f->open();
        QVERIFY(page);
        tapRow(page, QStringLiteral("01034560002"));
        tapRow(page, QStringLiteral("01023450001"));
        confirm(page);
        // More than one receiver needs no lookup, so the conversation is already open when the tap
        // returns.
        QCOMPARE(f->conversations.size(), 1);
        QCOMPARE(f->conversations[0].keys(), QStringList{QStringLiteral("opponents")});
        QVERIFY(f->f.api.server->requestsTo(QStringLiteral("/message/roomId/101")).isEmpty());
    }

    void fromAConversationTheNewOneOpensAfter500Ms() {
        // The page beneath makes the difference: a conversation under the selection means that
        // both close on confirming and that the new one opens after a delay.
        f->f.navigator.push(new ReceiversFixture::StandIn(QStringLiteral("messageDetail"), {}));
        SelectReceiver *page = f->open({{QStringLiteral("contactSeq"), 403},
                                        {QStringLiteral("opponentNumber"), QStringLiteral("01034560001")}});
        QVERIFY(page);
        QCOMPARE(numbers(controllerOf(page)->opponents()), QStringList{QStringLiteral("01034560001")});
        confirm(page);
        QTRY_COMPARE(f->f.navigator.depth(), 1);
        // The clock starts when the polling notices that the pages have closed, which can be a
        // little after the timer began. With a delay of 500 ms, 400 measured ones are therefore
        // enough.
        QElapsedTimer closed;
        closed.start();
        QVERIFY(f->conversations.isEmpty());
        QTRY_COMPARE(f->conversations.size(), 1);
        // A timer never fires early; the polling may start it up to one step late.
        QVERIFY(closed.elapsed() >= SeleceReceiverController::reopenDelayMs - 100);
        QCOMPARE(f->conversations[0].value(QStringLiteral("roomId")).toString(),
                 QStringLiteral("R-101-01034560001"));
        // The new conversation takes the place of the old one: first page plus conversation gives
        // 2, not 3.
        QCOMPARE(f->f.navigator.depth(), 2);
    }

    void confirmWithoutReceiversAsksForOne() {
        SelectReceiver *page = f->open();
        QVERIFY(page);
        confirm(page);
        // Without receivers the tap ends in a toast, and neither road is taken.
        QCOMPARE(f->topPopupMessage(), QStringLiteral("번호를 선택해주세요."));
        QVERIFY(f->conversations.isEmpty());
        QVERIFY(f->reservations.isEmpty());
    }

    void aRefusedLookupOpensNothing() {
        // The scripted refusal answers one request; it is set before the page opens, so that it is
        // in place for the lookup.
        f->f.api.server->scriptOnce(
            "POST", QStringLiteral("/message/roomId/101"),
            Reply::envelope(QStringLiteral("400"), QStringLiteral("전화번호를 확인하세요.")));
        SelectReceiver *page = f->open();
        QVERIFY(page);
        tapRow(page, QStringLiteral("01034560002"));
        confirm(page);
        QVERIFY(f->f.api.settle());
        // The popup may carry more than the server's message, so only that part is looked for.
        QTRY_VERIFY(f->topPopupMessage().contains(QStringLiteral("전화번호를 확인하세요.")));
        // Waits longer than the reopening delay. A conversation opened by a timer after the
        // refusal would otherwise appear only once the test had ended.
        QTest::qWait(SeleceReceiverController::reopenDelayMs + 100);
        QVERIFY(f->conversations.isEmpty());
        QCOMPARE(f->f.navigator.topPage(), static_cast<QWidget *>(page));
    }

    void aLookupAnsweredAfterThePageClosedReachesNothing() {
        Reply late = Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"), R"({"roomId":"R-1"})");
        // The delay keeps the reply on its way while the pages are closed below.
        late.delay = 600ms;
        f->f.api.server->scriptOnce("POST", QStringLiteral("/message/roomId/101"), late);
        f->f.navigator.push(new ReceiversFixture::StandIn(QStringLiteral("messageDetail"), {}));
        SelectReceiver *page = f->open({{QStringLiteral("contactSeq"), 404},
                                        {QStringLiteral("opponentNumber"), QStringLiteral("01034560002")}});
        QVERIFY(page);
        confirm(page);
        // Closes the selection and the conversation together while the lookup is still unanswered.
        f->f.navigator.popUntilFirst();
        // First the successful reply has to arrive, then the reopening delay has to pass; only
        // after both does an empty list show that the closed page started nothing.
        QVERIFY(f->f.api.settle());
        QTest::qWait(SeleceReceiverController::reopenDelayMs + 100);
        QVERIFY(f->conversations.isEmpty());
        QCOMPARE(f->f.navigator.depth(), 1);
    }
};

// Creates the application object that widgets need and runs the private slots as tests. The moc
// file has to be included below because the Q_OBJECT class is defined in a source file and not in
// a header.
QTEST_MAIN(TstSelectReceiver)
#include "tst_select_receiver.moc"
