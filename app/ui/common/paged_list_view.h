#pragma once

#include "ui/common/paged_list.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class BusySpinner;
class CInkWell;
class CustomText;
class QScrollArea;
class QVBoxLayout;

// The scrolling list of every list screen. It builds row widgets on demand, from the top down as far
// as the list has been scrolled, and reports when the last row is in view: when it is built, and
// again at every scroll while it stays in view (so a page that failed is asked again). It scrolls by
// wheel and by dragging with the mouse or a finger; a drag never taps the row it started on. With
// pull-to-refresh on, dragging down beyond the top by more than pullThreshold units asks for a
// refresh. While there are no rows the empty text shows, centred; a list that has one shows instead
// a spinner while its rows come and, when they did not come, that they could not be loaded with
// "다시 시도", which asks for a refresh.
class PagedListView : public QWidget {
    Q_OBJECT
public:
    // Builds the widget of row index; the view owns it.
    using RowFactory = std::function<QWidget *(int index)>;
    static constexpr double pullThreshold = 60;
    // Rows are built this far (units) beyond the bottom of the view.
    static constexpr double buildAhead = 200;

    explicit PagedListView(RowFactory factory, QWidget *parent = nullptr);
    ~PagedListView() override;

    void setPullToRefresh(bool enabled) { m_pullToRefresh = enabled; }
    // Row 0 at the bottom and the later rows above it (a conversation, newest last): rows are built
    // from the bottom up, the "last row" is the top one, and the place is kept as the distance from
    // the bottom, so rows built or added above never move what is on screen. A first page starts at
    // the bottom. Set before any rows; no pull-to-refresh in this mode.
    void setFromBottom(bool enabled);
    bool isFromBottom() const { return m_fromBottom; }
    // While off, neither the wheel nor a drag moves the list (two fingers are down for a pinch).
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    // Painted behind the rows (white unless set); the window's palette never shows through.
    void setBackgroundColor(const QColor &color);
    void setEmptyText(const QString &text);
    // What a failed load says (a general line unless set).
    void setFailureText(const QString &text);
    // Where the loading of the rows stands (bindPagedList follows its list).
    void setLoad(ListLoad load);
    // Space around the rows, in units.
    void setRowMargins(double left, double top, double right, double bottom);
    // A widget above the rows that scrolls with them (a screen whose body scrolls as a whole); the
    // view owns it. The empty text is then the header's to show.
    void setHeader(QWidget *header);

    // Every row anew (a first page); the scroll position is kept: rows are built down to it, and
    // where the new rows do not reach it yet, it is taken up again as later pages add rows, until
    // the teacher scrolls.
    // fromTop: a new list, shown from its top.
    void resetRows(int count, bool fromTop = false);
    // The new count of a list that grew at its end; built rows stay.
    void appendRows(int count);
    // Builds these rows again where they are built.
    void refreshRows(const QList<qsizetype> &indexes);

    int rowCount() const { return m_count; }
    int builtRowCount() const { return int(m_rows.size()); }
    QWidget *rowWidget(int index) const;
    QScrollArea *scrollArea() const { return m_scroll; }
    CustomText *emptyText() const { return m_empty; }
    BusySpinner *loadingMark() const { return m_spinner; }
    QWidget *failureNote() const { return m_failure; }
    CustomText *failureText() const { return m_failureText; }
    CInkWell *retryButton() const { return m_retry; }
    // Drag distance pulled beyond the top, in pixels (0 when not pulling).
    int pullDistance() const { return m_pull; }
    // Scrolls so the row is at the top (tests, restoring a place).
    void scrollToRow(int index);
    void scrollToEnd();

Q_SIGNALS:
    void lastRowReached();
    void refreshRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Builds rows until the view (and buildAhead) is covered; reports the last row when in view.
    void fill();
    void reportLastRow();
    bool lastRowInView() const;
    bool isInList(QObject *object) const;
    void clearRows();
    // The empty text, the spinner or the failure, for the rows and the load.
    void showState();
    QWidget *buildFailure();
    void startDrag(QWidget *pressed);
    void endDrag();
    // Layout items above the rows: the pull mark, the header, and the stretch of a list from the bottom.
    int leadItems() const { return 1 + (m_header ? 1 : 0) + (m_fromBottom ? 1 : 0); }
    // Where row index sits among the layout's items.
    int layoutPosition(int index) const;
    // From the bottom: puts the view back at its distance from the bottom after a relayout.
    void keepBottomDistance();

    RowFactory m_factory;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QVBoxLayout *m_column;
    QWidget *m_pullMark;
    QWidget *m_header = nullptr;
    CustomText *m_empty;
    BusySpinner *m_spinner;
    QWidget *m_failure;
    CustomText *m_failureText = nullptr;
    CInkWell *m_retry = nullptr;
    ListLoad m_load = ListLoad::Idle;
    QColor m_background = Qt::white;
    std::vector<QWidget *> m_rows;
    int m_count = 0;
    bool m_pullToRefresh = false;
    bool m_filling = false;
    bool m_fromBottom = false;
    bool m_scrollEnabled = true;
    int m_bottomDistance = 0; // pixels between the view's bottom and the content's bottom
    int m_keptValue = -1;     // the place a reset kept, until the rows reach it (-1: none)

    // Drag state.
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_cancelling = false;
    QPointer<QWidget> m_pressTarget;
    QPointF m_pressGlobal;
    int m_dragStartValue = 0;
    int m_pull = 0;
};

// Shows a PagedList in a view: rows follow the list, the last row asks for the next page, a pull
// reloads page 1. Nothing reaches the list once its context is gone.
template <class Row> void bindPagedList(PagedListView *view, PagedList<Row> &list) {
    PagedList<Row> *target = &list;
    view->setLoad(list.load());
    view->resetRows(int(list.rows().size()));
    list.load.listen(view, [view](ListLoad load) { view->setLoad(load); });
    list.rows.listen(view, [view, target](const QList<Row> &rows) {
        switch (target->lastChange()) {
        case RowsChange::Appended:
            // The count first: until then the old last row would still count as the last.
            view->appendRows(int(rows.size()));
            view->refreshRows(target->updatedRows());
            break;
        case RowsChange::Updated:
            view->refreshRows(target->updatedRows());
            break;
        case RowsChange::Replaced:
        case RowsChange::Renewed:
            view->resetRows(int(rows.size()), target->lastChange() == RowsChange::Renewed);
            break;
        }
    });
    // The list's context receives, so the connections end with the controller.
    QObject::connect(view, &PagedListView::lastRowReached, list.context(), [target] { target->loadNext(); });
    QObject::connect(view, &PagedListView::refreshRequested, list.context(), [target] { target->reload(); });
}
