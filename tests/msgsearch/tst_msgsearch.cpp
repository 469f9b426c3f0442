// The search page and the conversation's capture mode offscreen: the run of chosen rows and the
// veils, leaving capture mode, the submit, the arrows and their highlight, the marked word and the
// pinch zoom.
#include "bubble_text_lines.h"
#include "manual_clock.h"
#include "msgsearch_fixture.h"
#include "msgsearch_rows.h"
#include "native_pinch.h"
#include "recording_api_reply_ui.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "network/api/api_controller.h"
#include "network/api/api_reply_ui.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/mainpage/home_services.h"
#include "ui/message/capture_appbar.h"
#include "ui/message/message_detail.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_services.h"
#include "ui/message/search_message_detail.h"
#include "ui/message/search_message_detail_controller.h"
#include "util/app_settings.h"
#include "util/preference.h"
#include "util/widgets/navigation_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using marvik::data::MessageData;
namespace ViewType = marvik::data::ViewType;

namespace {

const QString up = QStringLiteral("assets/images/icon_arrow_up.png");
const QString upOff = QStringLiteral("assets/images/icon_arrow_up_d.png");
const QString down = QStringLiteral("assets/images/icon_arrow_down.png");
const QString downOff = QStringLiteral("assets/images/icon_arrow_down_d.png");

QString plainText(qint64 seq) {
    return QStringLiteral("메시지 %1").arg(seq);
}

// The veils of the built rows by row index: 'd' dark, 'c' clear, '-' none shown.
QString veils(PagedListView *list) {
    QString out;
    for (int i = 0; i < list->builtRowCount(); ++i) {
        QWidget *veil = list->rowWidget(i)->findChild<QWidget *>(QStringLiteral("messageCaptureVeil"));
        if (!veil || !veil->isVisibleTo(list->rowWidget(i)))
            out += u'-';
        else
            out += veil->property("clear").toBool() ? u'c' : u'd';
    }
    return out;
}

} // namespace

class TstMsgSearch : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<MessageScreenFixture> f;

    SearchMessageDetail *openSearch(const QList<MessageData> &rows, const QString &word = QString()) {
        SearchMessageDetail::open({{QStringLiteral("searchWord"), word}});
        auto *page = qobject_cast<SearchMessageDetail *>(f->navigator->topPage());
        if (!page)
            return nullptr;
        QCoreApplication::processEvents();
        page->controller()->messageList.rows.update([&](QList<MessageData> &list) { list = rows; });
        QCoreApplication::processEvents();
        return page;
    }
    static QList<MessageData> rowsWithHits(int count) {
        return msgsearch::searchRows(msgsearch::room(count, plainText));
    }
    static QList<int> hitRows(PagedListView *list) {
        QList<int> out;
        for (int i = 0; i < list->builtRowCount(); ++i)
            if (list->rowWidget(i)->property("hit").toBool())
                out << i;
        return out;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<MessageScreenFixture>(); }
    void cleanup() { f.reset(); }

    // Taps on rows of a run: an unchosen row joins and fills the gap; a chosen one in a run of three
    // or more drops the shorter side before it, else itself and what follows; two stay two.
    void runChoice_data() {
        QTest::addColumn<QList<qint64>>("taps");
        QTest::addColumn<QList<qint64>>("run");
        const auto span = [](qint64 from, qint64 to) {
            QList<qint64> r;
            for (qint64 i = from; i <= to; ++i)
                r << i;
            return r;
        };
        QTest::newRow("one row") << QList<qint64>{4} << span(4, 4);
        QTest::newRow("a second row fills the gap") << QList<qint64>{2, 6} << span(2, 6);
        QTest::newRow("grows downwards too") << QList<qint64>{6, 2} << span(2, 6);
        QTest::newRow("4 of 3..7 drops 3") << QList<qint64>{3, 7, 4} << span(4, 7);
        QTest::newRow("5 of 3..7 drops 3 and 4") << QList<qint64>{3, 7, 5} << span(5, 7);
        QTest::newRow("6 of 3..7 drops 6 and 7") << QList<qint64>{3, 7, 6} << span(3, 5);
        QTest::newRow("7 of 3..7 drops 7") << QList<qint64>{3, 7, 7} << span(3, 6);
        QTest::newRow("3 of 3..7 drops nothing") << QList<qint64>{3, 7, 3} << span(3, 7);
        QTest::newRow("6 of 2..6 drops 6") << QList<qint64>{2, 6, 6} << span(2, 5);
        QTest::newRow("two rows stay two") << QList<qint64>{2, 3, 2, 3} << span(2, 3);
    }
    void runChoice() {
        QFETCH(QList<qint64>, taps);
        QFETCH(QList<qint64>, run);
        QList<qint64> chosen;
        for (const qint64 tap : taps)
            chosen = MessageDetailController::captureRun(chosen, tap);
        QCOMPARE(chosen, run);
    }

    // The veils in capture mode: dark on every day row and message, clear on the chosen run, none on
    // the read marker, which is chosen with the run around it; "취소" clears it all.
    void veilsFollowTheRun() {
        ManualClockScope clock;
        // Rows: 6 5 4 read 3 d 2 1 d (the marker above message 4's older neighbour).
        QList<MessageData> rows = msgsearch::room(6, plainText, 3);
        MessageDetail *screen = f->openConversation(rows);
        PagedListView *list = screen->bubbleList();
        QTRY_VERIFY(list->builtRowCount() == list->rowCount());
        MessageDetailController *c = screen->controller();
        int read = -1;
        for (int i = 0; i < c->messageList.rows().size(); ++i)
            if (c->messageList.rows()[i].viewType == ViewType::read)
                read = i;
        QVERIFY(read > 1);
        QCOMPARE(veils(list), QString(list->builtRowCount(), u'-'));
        c->showOptions.set(true);
        screen->inputRow()->editor()->setFocus();
        QVERIFY(screen->inputRow()->editor()->hasFocus());

        startCapture(screen);
        QVERIFY(c->isCapture());
        // The option grid closes and the input lets the focus go.
        QVERIFY(!c->showOptions());
        QVERIFY(!screen->optionView()->isVisibleTo(screen));
        QVERIFY(!screen->inputRow()->editor()->hasFocus());
        QVERIFY(screen->appbar()->isCaptureMode());
        QVERIFY(screen->captureBar()->isVisibleTo(screen));
        QVERIFY(!screen->inputRow()->isVisibleTo(screen));
        QString expected(list->builtRowCount(), u'd');
        expected[read] = u'-';
        QCOMPARE(veils(list), expected);

        const auto tapVeil = [&](int index) {
            clock.clock.advance(301);
            auto *veil = list->rowWidget(index)->findChild<CInkWell *>(QStringLiteral("messageCaptureVeil"));
            QTest::mouseClick(veil, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            QCoreApplication::processEvents();
        };
        tapVeil(read - 1);
        tapVeil(read + 1);
        QCOMPARE(c->captureIndexes, (QList<qint64>{read - 1, read, read + 1}));
        QVERIFY(c->messageList.rows()[read].isChecked);
        expected[read - 1] = u'c';
        expected[read + 1] = u'c';
        QCOMPARE(veils(list), expected);
        // A second tap on a veil within 300 ms is dropped.
        auto *veil = list->rowWidget(read + 1)->findChild<CInkWell *>(QStringLiteral("messageCaptureVeil"));
        QTest::mouseClick(veil, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(c->captureIndexes.size(), 3);

        screen->appbar()->findChild<CInkWell *>(QStringLiteral("appbarCaptureCancel"))->tap();
        QVERIFY(!c->isCapture());
        QVERIFY(c->captureIndexes.isEmpty());
        QVERIFY(!screen->appbar()->isCaptureMode());
        QVERIFY(screen->inputRow()->isVisibleTo(screen));
        QCOMPARE(veils(list), QString(list->builtRowCount(), u'-'));
        for (const MessageData &row : c->messageList.rows())
            QVERIFY(!row.isChecked && !row.isCaptureMode);
    }

    // Rows of a later page join capture mode; Back leaves capture mode before it may close the page.
    void backLeavesCaptureModeFirst() {
        MessageDetail *screen = f->openConversation(msgsearch::room(4, plainText));
        MessageDetailController *c = screen->controller();
        startCapture(screen);
        QList<MessageData> all = c->messageList.rows();
        c->mergePage(all, msgsearch::room(2, plainText), false);
        QVERIFY(all.last().isCaptureMode);
        c->captureTap(1);
        QCOMPARE(f->navigator->depth(), 2);
        f->navigator->maybePop();
        QCoreApplication::processEvents();
        QCOMPARE(f->navigator->depth(), 2);
        QVERIFY(!c->isCapture());
        QVERIFY(c->captureIndexes.isEmpty());
        QCOMPARE(f->unreadAsked, 0);
        f->navigator->maybePop();
        QTRY_COMPARE(f->navigator->depth(), 1);
        QCOMPARE(f->unreadAsked, 1);
    }

    // Opened from the conversation: nothing to search, both arrows off; an empty submit asks nothing.
    void emptySubmitDoesNothing() {
        SearchMessageDetail *page = openSearch(rowsWithHits(6));
        SearchMessageDetailController *c = page->controller();
        QVERIFY(page->searchField()->text().isEmpty());
        QCOMPARE(page->upImage(), upOff);
        QCOMPARE(page->downImage(), downOff);
        auto *editor = page->searchField()->editor();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(c->searchWord(), QString());
        QVERIFY(!Get::isRegistered<APIController>() || Get::find<APIController>()->pendingRequests() == 0);

        c->hitList.set({3, 5});
        c->hitIndex.set(1);
        c->searchWord.set(QStringLiteral("메시지"));
        c->submit(QString());
        QCOMPARE(c->searchWord(), QStringLiteral("메시지"));
        QCOMPARE(c->hitList(), (QList<qint64>{3, 5}));
        QCOMPARE(c->hitIndex(), 1);
    }

    // Presses from a start index: each acting press steps by one within the list; at the ends the
    // arrow shows its disabled image and does nothing.
    void arrows_data() {
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("presses");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("upImage");
        QTest::addColumn<QString>("downImage");
        QTest::newRow("no hits") << 0 << 0 << "ud" << 0 << upOff << downOff;
        QTest::newRow("one hit") << 1 << 0 << "ud" << 0 << upOff << downOff;
        QTest::newRow("three hits at the start") << 3 << 2 << "" << 2 << up << downOff;
        QTest::newRow("one up") << 3 << 2 << "u" << 1 << up << down;
        QTest::newRow("up to the first") << 3 << 2 << "uu" << 0 << upOff << down;
        QTest::newRow("up beyond the first") << 3 << 2 << "uuu" << 0 << upOff << down;
        QTest::newRow("down beyond the last") << 3 << 2 << "d" << 2 << up << downOff;
        QTest::newRow("to the first and back down") << 3 << 2 << "uud" << 1 << up << down;
        QTest::newRow("both ends") << 3 << 2 << "uuuddd" << 2 << up << downOff;
    }
    void arrows() {
        QFETCH(int, hits);
        QFETCH(int, start);
        QFETCH(QString, presses);
        QFETCH(int, index);
        QFETCH(QString, upImage);
        QFETCH(QString, downImage);
        ManualClockScope clock;
        SearchMessageDetail *page = openSearch(rowsWithHits(8));
        SearchMessageDetailController *c = page->controller();
        QList<qint64> list;
        for (int i = 0; i < hits; ++i)
            list << 2 + 2 * i;
        c->hitList.set(list);
        c->hitIndex.set(start);
        for (const QChar p : presses) {
            clock.clock.advance(301);
            (p == u'u' ? page->upArrow() : page->downArrow())->tap();
        }
        QCOMPARE(c->hitIndex(), index);
        QCOMPARE(page->upImage(), upImage);
        QCOMPARE(page->downImage(), downImage);
    }

    // Several presses: the current hit's bubble stays coloured until 2 s after the last one, and the
    // list scrolls to it.
    void highlightEndsAfterTheLastPress() {
        ManualClockScope clock;
        SearchMessageDetail *page = openSearch(rowsWithHits(40));
        SearchMessageDetailController *c = page->controller();
        PagedListView *list = page->bubbleList();
        const QList<qint64> hits{2, 30, 20, 9};
        c->hitList.set(hits);
        c->hitIndex.set(3);
        QVERIFY(hitRows(list).isEmpty());
        QScrollBar *bar = list->scrollArea()->verticalScrollBar();
        const int bottom = bar->value();
        for (int i = 0; i < 3; ++i) {
            clock.clock.advance(500);
            page->upArrow()->tap();
            QCoreApplication::processEvents();
        }
        QCOMPARE(c->hitIndex(), 0);
        const int row = *c->getIndex(2);
        QVERIFY(c->isHighlightOn());
        QCOMPARE(hitRows(list), QList<int>{row});
        QCOMPARE(list->rowWidget(row)
                     ->findChild<QWidget *>(QStringLiteral("messageBubbleSent"))
                     ->property("bubbleColor")
                     .value<QColor>(),
                 SearchMessageDetail::hitColor);
        // Scrolled in 100 ms to the hit, far above the newest rows.
        QTRY_VERIFY(bar->value() < bottom);
        QTRY_VERIFY(QRect(QPoint(0, bar->value()), list->scrollArea()->viewport()->size())
                        .intersects(list->rowWidget(row)->geometry()));
        clock.clock.advance(1999);
        QVERIFY(c->isHighlightOn());
        QCOMPARE(hitRows(list), QList<int>{row});
        clock.clock.advance(1);
        QVERIFY(!c->isHighlightOn());
        QVERIFY(hitRows(list).isEmpty());
    }

    // A hit whose message is not loaded colours nothing and does not scroll; the newest row is not
    // taken for it.
    void unloadedHitColoursNothing() {
        ManualClockScope clock;
        SearchMessageDetail *page = openSearch(rowsWithHits(10));
        SearchMessageDetailController *c = page->controller();
        PagedListView *list = page->bubbleList();
        QScrollBar *bar = list->scrollArea()->verticalScrollBar();
        const int before = bar->value();
        c->hitList.set({999, 4});
        c->hitIndex.set(1);
        clock.clock.advance(301);
        page->upArrow()->tap();
        QCoreApplication::processEvents();
        QCOMPARE(c->hitIndex(), 0);
        QVERIFY(c->isHighlightOn());
        QVERIFY(!c->getIndex(999));
        QVERIFY(!c->isSearchEnable(0));
        QVERIFY(hitRows(list).isEmpty());
        QTest::qWait(150);
        QCOMPARE(bar->value(), before);
    }

    // The word is marked in sent and received bubbles, whatever its letter case and inside words;
    // a new word replaces the old marks.
    void wordMarkedOnBothSides() {
        const auto text = [](qint64 seq) {
            return seq % 2 == 0 ? QStringLiteral("보낸 Hello%1 인사").arg(seq)
                                : QStringLiteral("받은 xhellox 와 HELLO");
        };
        SearchMessageDetail *page =
            openSearch(msgsearch::searchRows(msgsearch::room(2, text)), QStringLiteral("hello"));
        QCOMPARE(page->searchField()->text(), QStringLiteral("hello"));
        PagedListView *list = page->bubbleList();
        QTRY_COMPARE(list->builtRowCount(), list->rowCount());
        const auto marksIn = [&](const QString &side) {
            for (int i = 0; i < list->builtRowCount(); ++i)
                if (list->rowWidget(i)->findChild<QWidget *>(side))
                    return list->rowWidget(i)->findChild<CustomText2 *>()->marked();
            return QList<QPair<int, int>>();
        };
        QCOMPARE(marksIn(QStringLiteral("messageBubbleSent")), (QList<QPair<int, int>>{{3, 5}}));
        QCOMPARE(marksIn(QStringLiteral("messageBubbleReceived")), (QList<QPair<int, int>>{{4, 5}, {13, 5}}));
        page->controller()->submit(QStringLiteral("인사"));
        QCOMPARE(marksIn(QStringLiteral("messageBubbleSent")), (QList<QPair<int, int>>{{10, 2}}));
        QCOMPARE(marksIn(QStringLiteral("messageBubbleReceived")), (QList<QPair<int, int>>{}));
        QCOMPARE(CustomText2::marks(QStringLiteral("aaaa"), QStringLiteral("aa")),
                 (QList<QPair<int, int>>{{0, 2}, {2, 2}}));
        QVERIFY(CustomText2::marks(QStringLiteral("text"), QString()).isEmpty());
    }

    // The search opens with the keyboard in its field.
    void fieldHasTheFocusWhenTheSearchOpens() {
        SearchMessageDetail *page = openSearch(rowsWithHits(2));
        QVERIFY(page);
        QTRY_COMPARE(page->window()->focusWidget(), page->searchField()->editor());
    }

    // The search's bubbles break their lines at a typed "\n" too, with the word marked or not.
    void bubbleLineBreaks_data() { bubble_text_lines::addCases(); }
    void bubbleLineBreaks() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        const QDateTime noon(QDate::currentDate(), QTime(12, 0));
        SearchMessageDetail *page = openSearch(
            msgsearch::searchRows({msgsearch::message(1, noon, false, text)}), QStringLiteral("a"));
        QVERIFY(page);
        PagedListView *list = page->bubbleList();
        QTRY_COMPARE(list->builtRowCount(), 1);
        const double units = page->controller()->fontSize() / DesignUnits::widthFactor();
        QTRY_COMPARE(bubble_text_lines::linesOf(list->rowWidget(0), units), lines);
    }

    // A pinch on the search's bubbles holds the list still, changes the size and stores it on the
    // lift; the next conversation opens with it.
    void pinchStoresTheSize() {
        SearchMessageDetail *page = openSearch(rowsWithHits(4));
        QWidget *viewport = page->bubbleList()->scrollArea()->viewport();
        const auto send = [viewport](Qt::NativeGestureType type, double value) {
            sendNativePinch(viewport, type, value);
        };
        send(Qt::BeginNativeGesture, 0);
        QVERIFY(!page->controller()->scrollEnabled());
        QVERIFY(!page->bubbleList()->isScrollEnabled());
        send(Qt::ZoomNativeGesture, 0.5);
        QCOMPARE(page->controller()->fontSize(), 14 * 1.5);
        send(Qt::EndNativeGesture, 0);
        QVERIFY(page->controller()->scrollEnabled());
        QCOMPARE(f->prefs->getFontSize(), 14 * 1.5);
        f->navigator->maybePop();
        QTRY_COMPARE(f->navigator->depth(), 1);
        MessageDetail *next = f->openConversation({});
        QCOMPARE(next->controller()->fontSize(), 14 * 1.5);
    }
};

QTEST_MAIN(TstMsgSearch)
#include "tst_msgsearch.moc"
