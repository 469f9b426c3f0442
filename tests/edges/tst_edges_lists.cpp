// The lists a teacher meets, on real widgets against the seeded stand-in: a home tab's list that is
// loading or failed never says it is empty, a new read filter starts at the top, a contact delete's
// success reloads whatever closes its popup and cannot be sent twice, a picture over 4096 x 4096
// shows in the bubble as sent, and the receiver list stays still under the pointer when the chips
// come.
#include "conversation_fixture.h"
#include "gallery.h"
#include "home_tab_fixture.h"
#include "paged_tab_replies.h"
#include "picture_tiles.h"
#include "receivers_fixture.h"
#include "recordings_fixture.h"

#include "core/widgets/design_units.h"
#include "seeded_service.h"
#include "ui/address/address_delete.h"
#include "ui/address/address_delete_controller.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/busy_spinner.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/filter_popup.h"
#include "ui/mainpage/page_address.h"
#include "ui/mainpage/page_address_controller.h"
#include "ui/mainpage/page_call.h"
#include "ui/mainpage/page_message.h"
#include "ui/mainpage/page_message_controller.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_input_row.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;
using namespace std::chrono_literals;

namespace {

// The stand-in's answer when the service itself breaks.
Reply serverError() {
    // A plain text body with status 500, not the JSON envelope of an ordinary answer, so the
    // failure lies in the HTTP status and not in a result code.
    return Reply::text("Internal Server Error", "text/plain; charset=utf-8", 500);
}

// Shown where its list shows (the tab need not be the current one).
bool shows(QWidget *widget, PagedListView *view) {
    // isVisible() would be false for everything on a tab that is not current, and the checks that
    // something is not shown would then pass for nothing. isVisibleTo() looks only at the widgets
    // between this one and the view.
    return widget->isVisibleTo(view);
}

// One flat colour for the whole picture: scaling leaves it unchanged, so pixels of the chip and of
// the bubble can be compared with it exactly.
const QColor sentColour(0xFF2E7D5B);

} // namespace

// Each test builds a fixture of its own, and the requests it counts are those of that fixture's
// server. Only ca, the folder of files and the design size set in initTestCase() last for the
// whole run.
class TstEdgesLists : public QObject {
    Q_OBJECT
private:
    // Handed to the fixtures as *ca without a null check; they can rely on it because Qt Test
    // skips the tests when initTestCase() fails.
    std::unique_ptr<TestCa> ca;
    QTemporaryDir files;

    // Finds the page by its type among the home's children, so it can be called only after
    // buildHome(): before that there is no page to ask for its list. A tab other than contacts or
    // messages is taken as calls.
    static PagedListView *listOf(Home *home, int tab) {
        switch (tab) {
        case Home::TabAddress:
            return home->findChild<PageAddress *>()->listView();
        case Home::TabMessage:
            return home->findChild<PageMessage *>()->listView();
        default:
            return home->findChild<PageCall *>()->listView();
        }
    }
    // Changes a copy, so clearing makeSettingPage here leaves HomeServices::instance() as it was.
    // The result takes effect through the fixture it is passed to.
    static HomeServices homeHooks() {
        HomeServices hooks = HomeServices::instance();
        hooks.makeSettingPage = nullptr;
        return hooks;
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        QVERIFY(files.isValid());
        DesignUnits::update(QSize(324, 720));
    }

    // Before its first page, while it comes and after the service failed, a home tab's list says
    // so rather than that it has nothing; "다시 시도" asks again, and what came is listed.
    void homeTabNeverSaysEmptyWhileLoadingOrFailed_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("name");
        // The casts to int are needed: Qt Test compares the type of each value with the type its
        // column was declared with, and an enum would not match. The last column becomes part of
        // the picture names, as in edges_contacts_loading.
        QTest::newRow("contacts") << int(Home::TabAddress) << "/contact/list/101" << PageAddress::failureText
                                  << "contacts";
        QTest::newRow("messages") << int(Home::TabMessage) << "/message/list/101" << PageMessage::failureText
                                  << "messages";
        QTest::newRow("calls") << int(Home::TabCall) << "/call/list/101" << PageCall::failureText << "calls";
    }
    // Follows one list through loading, failure and retry. From the first request on, the empty
    // text, the loading mark and the failure note are checked together at each stage, so two of
    // them showing at once fails the test.
    void homeTabNeverSaysEmptyWhileLoadingOrFailed() {
        QFETCH(int, tab);
        QFETCH(QString, path);
        QFETCH(QString, failure);
        QFETCH(QString, name);
        SeedOptions seed;
        seed.generatedContacts = 20;
        seed.generatedConversations = 20;
        HomeTabFixture f(*ca, seed, tab, path, homeHooks());
        // Every list request fails, 1.5 s late (also a second page 1 the unread count asks for).
        Reply late = serverError();
        // The delay keeps the list loading long enough for the checks and the picture below; an
        // immediate failure could overtake them.
        late.delay = 1500ms;
        // Scripted before the home is built, so that the very first list request already meets it.
        f.api.server->script("GET", path, late);
        f.buildHome();
        PagedListView *view = listOf(f.home, tab);
        QVERIFY(view);
        // Built before its first arrival: its list is on the way, not empty.
        QVERIFY(!shows(view->emptyText(), view));
        QVERIFY(shows(view->loadingMark(), view));
        f.reachTab();
        // Once a request is out, the checks below see a list that is really being fetched, not one
        // that has yet to ask.
        QTRY_VERIFY(!f.replies.requests().isEmpty());
        QVERIFY(shows(view->loadingMark(), view));
        QVERIFY(!shows(view->emptyText(), view));
        QVERIFY(!shows(view->failureNote(), view));
        QVERIFY(gallery::save(f.screens.navigator.get(), QStringLiteral("edges_%1_loading").arg(name), 100));

        // The REST client's popup, then the line on the list and its retry.
        QTRY_VERIFY_WITH_TIMEOUT(shows(view->failureNote(), view), 10000);
        // The note can appear while another list request is still under way. Everything is left to
        // finish and the note is checked again, so a late second failure must not change what the
        // list shows.
        QVERIFY(f.api.settle(10000));
        QVERIFY(f.api.ui.log().contains(QStringLiteral("internal")));
        QVERIFY(shows(view->failureNote(), view));
        QCOMPARE(view->failureText()->text(), failure);
        QVERIFY(!shows(view->emptyText(), view));
        QVERIFY(!shows(view->loadingMark(), view));
        QCOMPARE(view->rowCount(), 0);
        QVERIFY(gallery::save(f.screens.navigator.get(), QStringLiteral("edges_%1_failed").arg(name)));

        // The failing answer has to give way before the tap, or the retry would fail as the first
        // load did.
        f.replies.install(*f.api.server, path);
        // The recorded requests include the earlier ones, so the retry shows only as a rise above
        // the count taken before the tap.
        const qsizetype asked = f.replies.requests().size();
        f.tap(view->retryButton());
        QTRY_VERIFY(f.replies.requests().size() > asked);
        QTRY_VERIFY(view->rowCount() > 0);
        QVERIFY(f.api.settle());
        QVERIFY(!shows(view->failureNote(), view));
        QVERIFY(!shows(view->loadingMark(), view));
        QVERIFY(!shows(view->emptyText(), view));
    }

    // A list that is truly empty still says so, and a reload that fails while cards show keeps
    // them without a failure line (the popup tells it).
    void anEmptyListSaysEmptyAndAFailedReloadKeepsTheRows() {
        HomeTabFixture f(*ca, {}, Home::TabAddress, QStringLiteral("/contact/list/101"), homeHooks());
        // A successful answer without rows, so the empty text rests on a finished load and not on
        // a failure. It serves the first load only; the init() below expects rows again.
        f.replies.replaced.insert(
            1, Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"),
                               R"({"content":[],"totalPages":0,"totalElements":0,"last":true})"));
        f.buildHome();
        PageAddress *page = f.home->findChild<PageAddress *>();
        f.reachTab();
        QVERIFY(f.api.settle());
        PagedListView *view = page->listView();
        QTRY_VERIFY(shows(view->emptyText(), view));
        QCOMPARE(view->emptyText()->text(), PageAddress::emptyText);

        page->controller()->init();
        QVERIFY(f.api.settle());
        QVERIFY(view->rowCount() > 0);
        // Put between two init() calls: the first fills the list, the second fails on top of it.
        // The failed answer brings no rows, so those counted afterwards are the ones that were
        // there before.
        f.api.server->script("GET", QStringLiteral("/contact/list/101"), serverError());
        page->controller()->init();
        QVERIFY(f.api.settle());
        QVERIFY(view->rowCount() > 0);
        QVERIFY(!shows(view->failureNote(), view));
        QVERIFY(!shows(view->emptyText(), view));
    }

    // A new read filter is a new list: it starts at its top, also when a reload of page 1 (the
    // unread count's) overtakes the filter's own.
    void readFilterStartsAtTheTop_data() {
        QTest::addColumn<bool>("overtaken");
        QTest::newRow("its own page") << false;
        QTest::newRow("a reload overtakes it") << true;
    }
    void readFilterStartsAtTheTop() {
        QFETCH(bool, overtaken);
        SeedOptions seed;
        seed.generatedConversations = 250;
        HomeTabFixture f(*ca, seed, Home::TabMessage, QStringLiteral("/message/list/101"), homeHooks());
        f.buildHome();
        f.reachTab();
        PageMessage *page = f.home->findChild<PageMessage *>();
        // The condition is polled, and controller() is tested first because it may still be null
        // in the early rounds. If 250 conversations fill 3 pages, a page holds at least 84, so row
        // 40 below is on page 1.
        QTRY_VERIFY(page->controller() && page->controller()->list.totalPages() == 3);
        QVERIFY(f.api.settle());
        QScrollBar *bar = page->listView()->scrollArea()->verticalScrollBar();
        // Choice 1 sets the read type to N and choice 0 clears it again, so the second pass goes
        // from a filtered list back to the full one.
        for (const int choice : {1, 0}) {
            page->listView()->scrollToRow(40);
            // Makes sure the list has left its top; otherwise the final check for 0 would pass
            // without any reset.
            QVERIFY(bar->value() > 0);
            f.tap(page->findChild<QWidget *>(QStringLiteral("homeAppbarFilter")));
            QTRY_VERIFY(qobject_cast<FilterPopup *>(f.screens.navigator->topDialog()));
            // Set just before the choice, so the page 1 held back is the one the filter asks for.
            // The loadData() below then sends a later request that is answered first.
            if (overtaken)
                f.replies.delayedPages = {1};
            f.tap(f.screens.navigator->topDialog()->findChild<CInkWell *>(
                QStringLiteral("messageFilterRow%1").arg(choice)));
            QTRY_COMPARE(f.screens.navigator->dialogCount(), 0);
            if (overtaken)
                page->controller()->loadData();
            QVERIFY(f.api.settle());
            // Waiting for the delay and 300 ms more lets the late answer arrive, so the checks
            // below would notice if it moved the list or replaced its rows.
            if (overtaken) {
                // The filter's own page comes last, and is dropped.
                QTest::qWait(int(f.replies.delay.count()) + 300);
                QVERIFY(f.api.settle());
            }
            QCOMPARE(page->controller()->readType(), choice == 1 ? QStringLiteral("N") : QString());
            // A short list could not scroll, and its bar would stand at 0 anyway; more than 20
            // rows give the next check its meaning.
            QVERIFY(page->listView()->rowCount() > 20);
            QCOMPARE(bar->value(), 0);
            if (choice == 1 && !overtaken)
                QVERIFY(gallery::save(f.screens.navigator.get(), QStringLiteral("edges_messages_filtered")));
        }
    }

    // The success popup of a delete, closed by its button or by Escape: the list is reloaded, the
    // deleted card is gone and nothing is ticked, so another 삭제 sends nothing.
    void deleteSuccessReloadsWhateverClosesThePopup_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("확인") << false;
        QTest::newRow("Escape") << true;
    }
    void deleteSuccessReloadsWhateverClosesThePopup() {
        QFETCH(bool, escape);
        SeedOptions seed;
        seed.generatedContacts = 20;
        RecordingsFixture f(*ca, seed);
        PagedTabReplies lists;
        // From here the requests for the contact list are recorded. The test counts them: 1 after
        // the page opens, 2 after the delete.
        lists.install(*f.api.server, QStringLiteral("/contact/list/101"));
        AddressDelete::open();
        auto *page = qobject_cast<AddressDelete *>(f.navigator.topPage());
        QVERIFY(page);
        QTRY_COMPARE(int(lists.requests().size()), 1);
        QVERIFY(f.api.settle());
        // requestsTo() selects by path alone, so the method is compared too. Each comparison adds
        // 0 or 1: a GET and a DELETE on this path count as 1.
        const auto deletes = [&f] {
            int found = 0;
            for (const RecordedRequest &r : f.api.server->requestsTo(QStringLiteral("/contact/101")))
                found += r.method == "DELETE";
            return found;
        };
        // Searches the rows loaded so far and gives -1 when the contact is not among them. It
        // serves first to find the card to tick and later to show that the reload came without it.
        const auto indexOf = [page](qint64 clazzSeq) {
            const QList<AddressData> &rows = page->controller()->addressList.rows();
            for (qsizetype i = 0; i < rows.size(); ++i)
                if (rows[i].clazzSeq == clazzSeq)
                    return int(i);
            return -1;
        };
        const int index = indexOf(304);
        QVERIFY(index >= 0);
        // Scrolled to first, so that the tap lands on a row that is in view.
        page->listView()->scrollToRow(index);
        ReceiversFixture::tap(
            page->listView()->rowWidget(index)->findChild<QWidget *>(QStringLiteral("itemAddressCheckTap")));
        QCOMPARE(page->controller()->selectedList(), QList<qint64>{304});

        ReceiversFixture::tap(page->deleteButton()->tapArea());
        QVERIFY(f.api.settle());
        QCOMPARE(deletes(), 1);
        QVERIFY(qobject_cast<CommonPopup *>(f.navigator.topDialog()));
        if (escape) {
            // Sent to the window and not to the popup, so the key takes the route of a real key
            // press.
            QTest::keyClick(f.navigator.windowHandle(), Qt::Key_Escape);
            QCoreApplication::processEvents();
        } else {
            QVERIFY(pressTopDialog(f.navigator, QStringLiteral("popupConfirm")));
        }
        QTRY_COMPARE(f.navigator.dialogCount(), 0);
        QVERIFY(f.api.settle());
        // Exactly 2, one for opening and one for the reload: closing the popup must not reload the
        // list twice, nor leave it as it was.
        QCOMPARE(int(lists.requests().size()), 2);
        QCOMPARE(indexOf(304), -1);
        QVERIFY(page->controller()->selectedList().isEmpty());
        QCOMPARE(page->deleteButton()->label(), QStringLiteral("삭제"));
        if (escape)
            QVERIFY(gallery::save(&f.navigator, QStringLiteral("edges_address_delete_after_escape")));

        ReceiversFixture::tap(page->deleteButton()->tapArea());
        QVERIFY(f.api.settle());
        // The count runs from the start of the test, so 1 means that the second tap added no
        // request.
        QCOMPARE(deletes(), 1);
        QVERIFY(!f.navigator.topDialog());
    }

    // Until the reload after a delete comes, the deleted card stays listed, greyed and unticked, and
    // cannot be ticked or deleted again.
    void aDeletedCardCannotBeSentAgainBeforeTheListComes() {
        RecordingsFixture f(*ca);
        PagedTabReplies lists;
        lists.install(*f.api.server, QStringLiteral("/contact/list/101"));
        AddressDelete::open();
        auto *page = qobject_cast<AddressDelete *>(f.navigator.topPage());
        QVERIFY(page);
        QTRY_COMPARE(int(lists.requests().size()), 1);
        QVERIFY(f.api.settle());
        int index = -1;
        for (qsizetype i = 0; i < page->controller()->addressList.rows().size(); ++i)
            if (page->controller()->addressList.rows()[i].clazzSeq == 304)
                index = int(i);
        QVERIFY(index >= 0);
        // Looks the row's widget up at each call instead of keeping a pointer, as the list may
        // rebuild its rows between the two taps.
        const auto tapRow = [&] {
            ReceiversFixture::tap(page->listView()->rowWidget(index)->findChild<QWidget *>(
                QStringLiteral("itemAddressCheckTap")));
        };
        tapRow();
        // Set after the first load and before the delete, so only the reload is held back. The
        // steps up to the second tap on the delete button have to fit into these 3 seconds.
        lists.delayedPages = {1};
        lists.delay = 3000ms;
        ReceiversFixture::tap(page->deleteButton()->tapArea());
        QTRY_VERIFY(qobject_cast<CommonPopup *>(f.navigator.topDialog()));
        QTest::keyClick(f.navigator.windowHandle(), Qt::Key_Escape);
        QTRY_COMPARE(f.navigator.dialogCount(), 0);
        QTRY_COMPARE(int(lists.requests().size()), 2);
        // Proves that the new rows have not come yet; without this the checks below could be
        // looking at the reloaded list.
        QVERIFY(page->controller()->addressList.isLoading());

        // A reference into the current rows, read only here, before the reload can replace them.
        const AddressData &shown = page->controller()->addressList.rows().at(index);
        QCOMPARE(shown.clazzSeq, qint64(304));
        QVERIFY(shown.isDisabled);
        // The row's widget is checked as well as the data, since a tick could stay on the screen
        // after the selection was emptied.
        QVERIFY(!page->listView()->rowWidget(index)->property("checked").toBool());
        tapRow();
        QVERIFY(page->controller()->selectedList().isEmpty());
        ReceiversFixture::tap(page->deleteButton()->tapArea());
        // The longer limit leaves room for the delayed reload. The deletes are counted after it,
        // when a second one would have been recorded too.
        QVERIFY(f.api.settle(10000));
        int deletes = 0;
        for (const RecordedRequest &r : f.api.server->requestsTo(QStringLiteral("/contact/101")))
            deletes += r.method == "DELETE";
        QCOMPARE(deletes, 1);
        QTRY_VERIFY(!page->controller()->addressList.isLoading());
        for (const AddressData &card : page->controller()->addressList.rows())
            QVERIFY(card.clazzSeq != 304);
    }

    // A PNG of 5000 x 5000 sent from the conversation: its chip shows it, and so does its bubble,
    // read no wider than a screen.
    void largePictureShowsInTheBubbleAsSent() {
        const QString path = files.filePath(QStringLiteral("class_photo.png"));
        {
            // At 4 bytes a pixel the picture takes 5000 x 5000 x 4 = 100,000,000 bytes; the block
            // frees it before the conversation opens.
            QImage picture(5000, 5000, QImage::Format_RGB32);
            picture.fill(sentColour);
            QVERIFY(picture.save(path));
        }
        ConversationFixture f(*ca);
        f.api.preference->setCurrentUserLine(QStringLiteral("05071234567"));
        MessageDetail *screen = f.open({{QStringLiteral("opponentNumber"), QStringLiteral("01077778888")}});
        QVERIFY(screen);
        MessageDetailController *c = screen->controller();
        c->attachments.attachments.set({path});
        // Two waits: the chip has to exist first, then its picture has to be read. The second is
        // given 10 seconds because 25 million pixels must be decoded.
        QTRY_VERIFY(!screen->findChildren<FilePreview *>().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(picturesShown(screen), 10000);
        FilePreview *chip = screen->findChildren<FilePreview *>().first();
        QVERIFY(chip->showsPicture());
        const QImage tile = chip->shownPicture().toImage();
        QCOMPARE(tile.pixelColor(tile.width() / 2, tile.height() / 2).rgb(), sentColour.rgb());

        screen->inputRow()->input()->setText(QStringLiteral("오늘 찍은 단체 사진입니다."));
        c->sendMessage();
        QTRY_VERIFY_WITH_TIMEOUT(
            f.api.server->requestsTo(QStringLiteral("/message/send")).size() == 1 && !c->sending(), 10000);
        // Gives the first picture tile that reports itself loaded, or null while there is none, so
        // it can serve as the condition of the wait below.
        const auto picture = [screen]() -> QWidget * {
            for (QWidget *tileImage :
                 screen->bubbleList()->findChildren<QWidget *>(QStringLiteral("messageTileImage")))
                if (tileImage->property("loaded").toBool())
                    return tileImage;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(picture(), 15000);
        QVERIFY(f.api.settle());
        screen->bubbleList()->scrollToEnd();
        // Asked for again and not kept from the wait, as the tiles may have been rebuilt while the
        // list settled and scrolled.
        QWidget *shown = picture();
        // A collapsed tile would fail here, before its pixels are read.
        QVERIFY(shown->width() > 100 && shown->height() > 100);
        const QImage drawn = shown->grab().toImage();
        // The centre and two opposite corners, each 5 pixels in: for a 200 x 200 tile (100, 100),
        // (5, 5) and (195, 195). A picture drawn only in part, or with a margin, would miss one of
        // them.
        for (const QPoint at : {QPoint(drawn.width() / 2, drawn.height() / 2), QPoint(5, 5),
                                QPoint(drawn.width() - 5, drawn.height() - 5)})
            QCOMPARE(drawn.pixelColor(at).rgb(), sentColour.rgb());
        int widest = 0;
        // Widths are turned into device pixels, so 800 at a ratio of 2 counts as 1600, and the
        // widest screen sets the limit. A bubble holding the picture at its full 5000 pixels would
        // exceed it on any narrower screen.
        for (const QScreen *s : QGuiApplication::screens())
            widest = std::max(widest, int(s->availableSize().width() * s->devicePixelRatio()));
        QVERIFY(shown->sizeHint().width() <= widest);
        QVERIFY(gallery::save(&f.navigator, QStringLiteral("edges_conversation_large_picture")));
    }

    // The person under the pointer stays the same when the first tick brings the chips and when
    // the last chip goes: the next click ticks whom it points at.
    void receiverListStaysUnderThePointer() {
        ReceiversFixture f(*ca);
        SelectReceiver *page = f.open();
        QVERIFY(page);
        QWidget *window = page->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The number of the row under a point of the window.
        const auto personAt = [window](const QPoint &at) {
            for (QWidget *w = window->childAt(at); w; w = w->parentWidget())
                if (auto *row = qobject_cast<CheckRow *>(w))
                    return row->findChild<CustomText *>(QStringLiteral("receiverRowNumber"))->text();
            return QString();
        };
        const auto centreOf = [page, window](int index) {
            QWidget *row = page->listView()->rowWidget(index);
            return row->mapTo(window, row->rect().center());
        };
        // Sent to the window at a fixed point, so Qt finds the target by position as it does for a
        // real pointer. Tapping a row's widget directly would hit it even if it had moved.
        const auto click = [window](const QPoint &at) {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::qWait(320);
        };
        // Taken once, before the first tick, and used to the end. Working them out again later
        // would follow the rows and hide the very shift this test looks for.
        const QPoint first = centreOf(1);
        const QPoint second = centreOf(3);
        const QString firstPerson = personAt(first);
        const QString secondPerson = personAt(second);
        // Two empty or equal numbers would let the later comparisons pass without showing
        // anything.
        QVERIFY(!firstPerson.isEmpty() && !secondPerson.isEmpty() && firstPerson != secondPerson);
        QVERIFY(page->chips()->isHidden());
        QVERIFY(gallery::save(window, QStringLiteral("edges_select_receiver_none")));

        click(first);
        QTRY_VERIFY(page->chips()->isVisible());
        // Lets the layout make room for the chips before positions are read; otherwise the rows
        // could be checked where they stood before.
        QCoreApplication::processEvents();
        QCOMPARE(personAt(first), firstPerson);
        QCOMPARE(personAt(second), secondPerson);
        QVERIFY(gallery::save(window, QStringLiteral("edges_select_receiver_one")));
        click(second);
        QTRY_COMPARE(page->controller()->opponents().size(), 2);
        // Ties the second click to its person and not just to the count: the point was taken from
        // row 3, so the second receiver has to be that row's contact.
        QCOMPARE(page->controller()->opponents().at(1).contactMobile,
                 page->controller()->list.rows().at(3).contactMobile);

        // Expects 1 receiver after the first round and 0 after the second. The delete button is
        // looked up in each round because the chip it belonged to is gone, and the wait keeps the
        // next tap from coming before that.
        for (int left = 2; left > 0; --left) {
            ReceiversFixture::tap(page->chips()->findChild<QWidget *>(QStringLiteral("receiverChipDelete")));
            QTRY_COMPARE(page->controller()->opponents().size(), left - 1);
        }
        QTRY_VERIFY(page->chips()->isHidden());
        QCoreApplication::processEvents();
        QCOMPARE(personAt(first), firstPerson);
        QCOMPARE(personAt(second), secondPerson);
    }
};

QTEST_MAIN(TstEdgesLists)
#include "tst_edges_lists.moc"
