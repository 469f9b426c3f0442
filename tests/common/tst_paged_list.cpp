/*
 * Tests a list that loads page by page and the scrolling view that shows it, first apart and then
 * bound together. The list's requests are caught in a queue, and a test answers them by index, so
 * it decides the order, the content and the failure of the answers. The view builds row widgets
 * through a factory and is driven with synthetic wheel and mouse events, whose effect is read from
 * the scroll bar, the signals and the recorded taps. In the bound tests, reaching the last row
 * asks for the next page, a pull from the top reloads page 1, and applied pages change the view's
 * row count.
 */
#include "core/widgets/design_units.h"
#include "network/data/call_data.h"
#include "ui/common/paged_list.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "util/widgets/vc_color.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using marvik::data::CallData;
using marvik::data::ReadError;

namespace {

// A list whose requests wait for the test to answer them.
template <class Row> struct ScriptedList {
    // One request with its two ways to end. Entries stay in the queue after they are answered, so
    // an index names the same request for the whole test and can be answered late or twice.
    struct Pending {
        PageRequest request;
        typename PagedList<Row>::Apply apply;
        typename PagedList<Row>::Failed failed;
    };
    // Declared before the list, which is built with the raw pointer. Resetting it in a test plays
    // the owner going away while requests are still open.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    QList<Pending> pending;
    PagedList<Row> list;

    // The fetch function only records the callbacks, so a request stays in flight until the test
    // calls answer() or failed(). It captures this, so the object must stay where it was built.
    explicit ScriptedList(PageMerge<Row> merge)
        : list(context.get(), std::move(merge), [this](const PageRequest &r, auto apply, auto failed) {
              pending.append({r, apply, failed});
          }) {}

    // The full history of requested pages in order, answered or not: {1, 2, 2} means that page 2
    // was asked for twice.
    QList<qint64> pagesAsked() const {
        QList<qint64> pages;
        for (const auto &p : pending)
            pages << p.request.page;
        return pages;
    }
    // Answers request i as the REST client would: an unreadable page ends in the failure path.
    void answer(int i, const std::optional<QList<Row>> &content, qint64 totalPages) {
        // The merge runs inside apply, so a row it can't read throws from here. Only ReadError
        // becomes a failure; another exception would escape and fail the test.
        try {
            pending[i].apply(content, totalPages);
        } catch (const ReadError &) {
            pending[i].failed();
        }
    }
};

// Rows numbered from the given start, so consecutive pages join without a gap: texts(100, 20)
// gives "row 100" to "row 119".
QList<QString> texts(int from, int count) {
    QList<QString> rows;
    for (int i = from; i < from + count; ++i)
        rows << QStringLiteral("row %1").arg(i);
    return rows;
}

// Only the time is set, because day grouping needs nothing else. A default CallData, with no time,
// serves as the unreadable row.
CallData callAt(const QString &time) {
    CallData row;
    row.callTime = time;
    return row;
}

// A row of fixed height whose taps are counted.
struct TapRows {
    int height = 40;
    QList<int> taps;
    // The factory and the tap callbacks hold a pointer to this object, so it must outlive the view
    // that uses them.
    PagedListView::RowFactory factory() {
        return [this](int index) -> QWidget * {
            auto *label = new CustomText(QStringLiteral("row %1").arg(index));
            auto *row = new CInkWell(
                label, [this, index] { taps << index; }, 0);
            row->setObjectName(QStringLiteral("row%1").arg(index));
            // A fixed height lets the tests reckon in pixels: ten rows of 40 fill a view 400 high.
            row->setFixedHeight(height);
            return row;
        };
    }
};

// A shown 324 x 400 view of tap rows.
struct ShownView {
    // Declared before the view because the view's factory points into it; members are destroyed in
    // reverse, so the view goes first.
    TapRows rows;
    PagedListView view{rows.factory()};
    explicit ShownView(bool pullToRefresh = false) {
        view.setPullToRefresh(pullToRefresh);
        view.resize(324, 400);
        view.show();
    }
};

// Turns the wheel over the middle of the widget. A delta of 120 is one notch, and a negative one
// scrolls towards the end of the list.
void wheel(QWidget *target, int delta) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// A press, moves in steps and a release, all sent to the widget first pressed, as a mouse drag
// (or a finger) makes them; from and to are in that widget's coordinates at the start, and the
// screen positions stay put while the list scrolls under them.
void drag(QWidget *pressed, QPoint from, QPoint to) {
    // Both ends are fixed in screen coordinates before the first event. The pressed row moves as
    // the list scrolls, so each event maps the screen point back into the row's current
    // coordinates; reusing the local points would add the scrolling to the drag.
    const QPointF start = pressed->mapToGlobal(QPointF(from));
    const QPointF end = pressed->mapToGlobal(QPointF(to));
    const auto send = [pressed](QEvent::Type type, QPointF global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pressed->mapFromGlobal(global), global, Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(pressed, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The way is split into equal moves, so 200 pixels arrive as eight moves of 25 and the view
    // sees a gradual drag, not one jump.
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, start + (end - start) * i / steps, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::NoButton);
}

} // namespace

// The class has no fields: each test builds its own list or view, so the tests don't depend on
// each other's order. A slot ending in _data supplies the rows for the test of the same name.
class TstPagedList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before the other slots, so the design units are set before a test creates
    // its first widget.
    void initTestCase() { DesignUnits::update(QSize(324, 720)); }

    // Under the program's dark window palette, the view's own colour fills it, rows or none.
    void ownBackgroundOverTheDarkWindow_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << 0;
        QTest::newRow("two rows") << 2;
    }
    void ownBackgroundOverTheDarkWindow() {
        QFETCH(int, rows);
        // Checked first because the test proves something only if the window's own colour differs
        // from the grey: otherwise a view that painted nothing could pass.
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xFF181818));
        const QColor grey = VCColor::pageGrey();
        ShownView shown;
        shown.view.setBackgroundColor(grey);
        shown.view.resetRows(rows);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
        const QImage picture = shown.view.grab().toImage();
        // A point near the bottom left corner. Two rows of 40 pixels cover only the top 80 of 400,
        // so the view's background shows here in both cases.
        QCOMPARE(QColor(picture.pixel(2, picture.height() - 3)), grey);
    }

    // ---- the loading rules ----

    void pagesComeOnceEachUpToTheLast() {
        ScriptedList<QString> s(PageMerges::append<QString>());
        s.list.reload();
        QCOMPARE(s.pagesAsked(), (QList<qint64>{1}));
        QCOMPARE(s.pending[0].request.size, 100);
        s.list.loadNext(); // page 1 is still under way
        QCOMPARE(s.pending.size(), 1);
        s.answer(0, texts(0, 100), 3);
        QCOMPARE(s.list.page(), 1);
        QCOMPARE(s.list.totalPages(), 3);

        s.list.loadNext();
        s.list.loadNext(); // one next page in flight
        QCOMPARE(s.pagesAsked(), (QList<qint64>{1, 2}));
        QCOMPARE(s.list.page(), 1); // committed only when applied
        s.answer(1, texts(100, 100), 3);
        s.list.loadNext();
        s.answer(2, texts(200, 50), 3);
        // Page 3 of 3 is in, so this call must ask for nothing. The sizes add up to 100 + 100 + 50
        // = 250 rows.
        s.list.loadNext();
        QCOMPARE(s.pagesAsked(), (QList<qint64>{1, 2, 3}));
        QCOMPARE(s.list.page(), 3);
        QCOMPARE(s.list.rows().size(), 250);
        QCOMPARE(s.list.rows().last(), QStringLiteral("row 249"));
        QCOMPARE(s.list.lastChange(), RowsChange::Appended);
    }

    void failedOrUnreadablePageIsAskedAgain_data() {
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("failed") << false;
        QTest::newRow("row without its time") << true;
    }
    void failedOrUnreadablePageIsAskedAgain() {
        QFETCH(bool, unreadable);
        ScriptedList<CallData> s(PageMerges::byDay<CallData>());
        s.list.reload();
        s.answer(0,
                 QList<CallData>{callAt(QStringLiteral("2024-03-02 10:00:00")),
                                 callAt(QStringLiteral("2024-03-02 09:00:00"))},
                 2);
        const QList<CallData> before = s.list.rows();
        // Two calls on one day make three rows, because grouping puts a date row before them.
        QCOMPARE(before.size(), 3);

        s.list.loadNext();
        if (unreadable)
            s.answer(1, QList<CallData>{callAt(QStringLiteral("2024-03-01 10:00:00")), CallData{}}, 2);
        else
            s.pending[1].failed();
        QCOMPARE(s.list.page(), 1);
        QCOMPARE(s.list.totalPages(), 2);
        // A failed page leaves no trace: neither its readable call nor that day's date row may
        // have been added, and the old last row keeps its place in the card. Otherwise asking
        // again would add rows twice.
        QCOMPARE(s.list.rows().size(), before.size());
        QCOMPARE(s.list.rows().last().viewType, before.last().viewType);

        s.list.loadNext();
        QCOMPARE(s.pagesAsked(), (QList<qint64>{1, 2, 2}));
        s.answer(2, QList<CallData>{callAt(QStringLiteral("2024-03-01 10:00:00"))}, 2);
        QCOMPARE(s.list.page(), 2);
        // The three rows from before, plus a date row and one call for the new day.
        QCOMPARE(s.list.rows().size(), 5);
    }

    void olderGenerationsAreDropped_data() {
        QTest::addColumn<bool>("laterAnswerFirst");
        QTest::newRow("stale page 2 after the new page 1") << false;
        QTest::newRow("stale page 2 before the new page 1") << true;
    }
    void olderGenerationsAreDropped() {
        QFETCH(bool, laterAnswerFirst);
        ScriptedList<QString> s(PageMerges::append<QString>());
        s.list.reload();
        s.answer(0, texts(0, 100), 3);
        s.list.loadNext(); // page 2 of generation 1
        s.list.reload();   // a pull or a filter change
        QCOMPARE(s.pagesAsked(), (QList<qint64>{1, 2, 1}));
        // Both requests are open at once, and the generation is what tells the answer to the old
        // page 2 from the answer to the new page 1.
        QVERIFY(s.pending[2].request.generation > s.pending[1].request.generation);
        // True delivers the stale page 2 (index 1) before the new page 1 (index 2). The stale
        // answer claims 3 pages and the fresh one 1, so a leak would show in the total as well as
        // in the rows.
        if (laterAnswerFirst) {
            s.answer(1, QList<QString>{QStringLiteral("stale")}, 3);
            s.answer(2, QList<QString>{QStringLiteral("fresh")}, 1);
        } else {
            s.answer(2, QList<QString>{QStringLiteral("fresh")}, 1);
            s.answer(1, QList<QString>{QStringLiteral("stale")}, 3);
        }
        QCOMPARE(s.list.rows(), QList<QString>{QStringLiteral("fresh")});
        QCOMPARE(s.list.page(), 1);
        QCOMPARE(s.list.totalPages(), 1);
        // A stale failure does not release the current request either.
        s.list.reload();
        // Index 2 belongs to the reload before this one; the request now in flight is index 3. If
        // the old failure cleared the loading state, a second request could start beside the
        // current one.
        s.pending[2].failed();
        QVERIFY(s.list.isLoading());
    }

    void nothingLandsOnceTheContextIsGone() {
        ScriptedList<QString> s(PageMerges::append<QString>());
        s.list.reload();
        s.context.reset();
        s.answer(0, texts(0, 3), 1);
        QVERIFY(s.list.rows().isEmpty());
        // The page count is dropped along with the rows, so it keeps its starting value of 0.
        QCOMPARE(s.list.totalPages(), 0);
    }

    void emptyPages_data() {
        QTest::addColumn<bool>("byDay");
        QTest::newRow("plain") << false;
        QTest::newRow("by day") << true;
    }
    void emptyPages() {
        QFETCH(bool, byDay);
        ScriptedList<CallData> s(byDay ? PageMerges::byDay<CallData>() : PageMerges::append<CallData>());
        s.list.reload();
        s.answer(0, QList<CallData>{callAt(QStringLiteral("2024-03-02 10:00:00"))}, 3);
        const qsizetype size = s.list.rows().size();
        // Grouping by day adds a date row above the single call.
        QCOMPARE(size, byDay ? 2 : 1);
        s.list.loadNext();
        s.answer(1, std::nullopt, 3); // a later empty page changes no row
        QCOMPARE(s.list.rows().size(), size);
        // An empty later page still counts as loaded. If the page number stayed at 1, the same
        // empty page would be asked for again and again.
        QCOMPARE(s.list.page(), 2);
        s.list.reload();
        s.answer(2, QList<CallData>{}, 0); // an empty page 1 empties the list
        QVERIFY(s.list.rows().isEmpty());
    }

    void dayGroupingJoinsTheSeam() {
        ScriptedList<CallData> s(PageMerges::byDay<CallData>());
        s.list.reload();
        s.answer(0,
                 QList<CallData>{callAt(QStringLiteral("2024-03-02 10:00:00")),
                                 callAt(QStringLiteral("2024-03-01 12:00:00"))},
                 2);
        s.list.loadNext();
        s.answer(1,
                 QList<CallData>{callAt(QStringLiteral("2024-03-01 08:00:00")),
                                 callAt(QStringLiteral("2024-02-29 08:00:00"))},
                 2);
        QStringList markers;
        for (const CallData &row : s.list.rows())
            markers << row.viewType;
        // Page 1 ends with one call on 1 March, marked "one" at that point. Page 2 opens with
        // another call of that day, so no second date row is added and the two become "top" and
        // "bottom" of one card.
        QCOMPARE(markers, (QStringList{QStringLiteral("date"), QStringLiteral("one"), QStringLiteral("date"),
                                       QStringLiteral("top"), QStringLiteral("bottom"),
                                       QStringLiteral("date"), QStringLiteral("one")}));
    }

    // ---- the view ----

    void buildsOnDemandAndReportsTheLastRow() {
        ShownView shown;
        // Binds by reference to the members of shown, so the names rows and view work on the shown
        // objects and not on copies.
        auto &[rows, view] = shown;
        // Waits until the window is really on screen, since the number of rows built depends on
        // the height of the view.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy last(&view, &PagedListView::lastRowReached);
        view.resetRows(250);
        // Ten rows fill the view, so more than ten must be built, but far fewer than the 250 that
        // exist.
        QVERIFY(view.builtRowCount() > 400 / rows.height);
        QVERIFY(view.builtRowCount() < 40);
        QCOMPARE(last.size(), 0);
        QVERIFY(!view.emptyText()->isVisible());

        view.scrollToEnd();
        QCOMPARE(view.builtRowCount(), 250);
        QVERIFY(last.size() >= 1);
        // Every wheel turn at the end reaches again (a failed page is asked again).
        const auto before = last.size();
        wheel(view.scrollArea()->viewport(), -120);
        QTRY_VERIFY(last.size() > before);

        // More rows: the built ones stay.
        QWidget *first = view.rowWidget(0);
        view.appendRows(300);
        QCOMPARE(view.rowWidget(0), first);
        // All 250 earlier rows were built, so a count below 300 shows that appending did not build
        // every new row at once.
        QVERIFY(view.builtRowCount() < 300);
    }

    void shortListReportsAtOnceAndShowsTheEmptyText() {
        ShownView shown;
        auto &[rows, view] = shown;
        view.setEmptyText(QStringLiteral("없음"));
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.emptyText()->isVisible());
        QSignalSpy last(&view, &PagedListView::lastRowReached);
        view.resetRows(3);
        QCOMPARE(view.builtRowCount(), 3);
        // Three rows take 120 of 400 pixels, so the end is in sight without scrolling. The signal
        // must come by itself, or a short first page could never lead to the second.
        QCOMPARE(last.size(), 1);
        QVERIFY(!view.emptyText()->isVisible());
        view.resetRows(0);
        QVERIFY(view.emptyText()->isVisible());
    }

    void wheelScrollsAndBuildsMore() {
        ShownView shown;
        auto &[rows, view] = shown;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.resetRows(100);
        const int built = view.builtRowCount();
        for (int i = 0; i < 10; ++i)
            wheel(view.scrollArea()->viewport(), -120);
        QVERIFY(view.scrollArea()->verticalScrollBar()->value() > 0);
        QVERIFY(view.builtRowCount() > built);
    }

    void dragScrollsWithoutTapping() {
        ShownView shown;
        auto &[rows, view] = shown;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.resetRows(100);
        // The drag starts on a row, which must not tap.
        QWidget *start = view.rowWidget(7);
        drag(start, QPoint(10, 10), QPoint(10, -190));
        // The list follows the pointer exactly: 200 pixels of drag give a scroll value of 200,
        // with nothing lost to recognising the drag.
        QCOMPARE(view.scrollArea()->verticalScrollBar()->value(), 200);
        QVERIFY(rows.taps.isEmpty());
        // A plain click still taps its row.
        QWidget *row = view.rowWidget(6);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(rows.taps, QList<int>{6});
    }

    void pullBeyondTheTopRefreshes_data() {
        // The pulls of 30 and 150 pixels lie on either side of the distance that triggers a
        // refresh.
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("pull");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("far enough") << true << 150 << true;
        QTest::newRow("too short") << true << 30 << false;
        QTest::newRow("option off") << false << 150 << false;
    }
    void pullBeyondTheTopRefreshes() {
        QFETCH(bool, enabled);
        QFETCH(int, pull);
        QFETCH(bool, refreshes);
        ShownView shown(enabled);
        auto &[rows, view] = shown;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.resetRows(20);
        QSignalSpy refresh(&view, &PagedListView::refreshRequested);
        drag(view.rowWidget(1), QPoint(10, 10), QPoint(10, 10 + pull));
        QCOMPARE(refresh.size(), refreshes ? 1 : 0);
        // Whatever the outcome, releasing takes the pulled distance back to 0, and even the
        // 30-pixel pull counts as a drag, so the row under it is not tapped.
        QCOMPARE(view.pullDistance(), 0);
        QVERIFY(rows.taps.isEmpty());
        QCOMPARE(view.scrollArea()->verticalScrollBar()->value(), 0);
    }

    void pullWorksOnAnEmptyList() {
        ShownView shown(true);
        auto &[rows, view] = shown;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.resetRows(0);
        QSignalSpy refresh(&view, &PagedListView::refreshRequested);
        // There is no row to press, so the drag goes to the viewport itself.
        drag(view.scrollArea()->viewport(), QPoint(100, 50), QPoint(100, 250));
        QCOMPARE(refresh.size(), 1);
    }

    void refreshRebuildsOnlyTheGivenRows() {
        ShownView shown;
        auto &[rows, view] = shown;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.resetRows(10);
        QWidget *kept = view.rowWidget(1);
        QWidget *old = view.rowWidget(2);
        // Index 500 is beyond the ten rows and must be skipped without harm, while row 2 gets a
        // new widget in its old position below row 1.
        view.refreshRows({2, 500});
        QCOMPARE(view.rowWidget(1), kept);
        QVERIFY(view.rowWidget(2) != old);
        QCOMPARE(view.rowWidget(2)->objectName(), QStringLiteral("row2"));
        QVERIFY(view.rowWidget(2)->geometry().top() > view.rowWidget(1)->geometry().top());
    }

    // ---- list and view together ----

    void seamRowsAreBuiltAgain() {
        ScriptedList<CallData> s(PageMerges::byDay<CallData>());
        // The factory reads the list at the moment a row is built. The list is declared first, so
        // it outlives the view that refers to it.
        PagedListView view([&s](int index) -> QWidget * {
            auto *text = new CustomText(s.list.rows().at(index).viewType);
            text->setFixedHeight(40);
            return text;
        });
        view.resize(324, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Bound before the first reload, so that the view hears of page 1 too.
        bindPagedList(&view, s.list);
        s.list.reload();
        s.answer(0,
                 QList<CallData>{callAt(QStringLiteral("2024-03-02 10:00:00")),
                                 callAt(QStringLiteral("2024-03-01 12:00:00"))},
                 2);
        QWidget *untouched = view.rowWidget(1);
        // Four rows fill only 160 of 400 pixels, so the bound view may already have asked for page
        // 2. This call adds no second request while one is in flight, so index 1 is page 2 either
        // way.
        s.list.loadNext();
        s.answer(1, QList<CallData>{callAt(QStringLiteral("2024-03-01 08:00:00"))}, 2);
        QCOMPARE(view.rowWidget(1), untouched);
        // The day running on across the seam: its first row is drawn as the card's top now.
        QCOMPARE(static_cast<CustomText *>(view.rowWidget(3))->text(), QStringLiteral("top"));
        QCOMPARE(static_cast<CustomText *>(view.rowWidget(4))->text(), QStringLiteral("bottom"));
    }

    void boundViewFollowsTheList() {
        ScriptedList<QString> s(PageMerges::append<QString>());
        PagedListView view([&s](int index) -> QWidget * {
            auto *text = new CustomText(s.list.rows().at(index));
            text->setFixedHeight(40);
            return text;
        });
        view.setPullToRefresh(true);
        view.resize(324, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        bindPagedList(&view, s.list);
        s.list.reload();
        s.answer(0, texts(0, 100), 2);
        QCOMPARE(view.rowCount(), 100);
        view.scrollToEnd();
        view.scrollToEnd();
        // Two arrivals at the end make one request, because page 2 is still open at the second.
        QCOMPARE(s.pagesAsked(), (QList<qint64>{1, 2}));
        s.answer(1, texts(100, 20), 2);
        QCOMPARE(view.rowCount(), 120);
        view.scrollToEnd();
        QCOMPARE(s.pagesAsked(), (QList<qint64>{1, 2}));

        // Back to the top first, since a downward drag elsewhere in the list would scroll it
        // instead of pulling.
        view.scrollArea()->verticalScrollBar()->setValue(0);
        drag(view.scrollArea()->viewport(), QPoint(100, 50), QPoint(100, 300));
        QCOMPARE(s.pagesAsked(), (QList<qint64>{1, 2, 1}));
        s.answer(2, texts(0, 5), 1);
        QCOMPARE(view.rowCount(), 5);

        // The controller leaves: the view asks nothing more and does not crash.
        s.context.reset();
        view.scrollToEnd();
        drag(view.scrollArea()->viewport(), QPoint(100, 50), QPoint(100, 300));
        // Page 1 of 1 is loaded, so reaching the end would ask for nothing anyway; it is the pull
        // that would have made a fourth request.
        QCOMPARE(s.pending.size(), 3);
    }
};

// Supplies main() with the application object that widgets need. The generated moc file is
// included below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstPagedList)
#include "tst_paged_list.moc"
