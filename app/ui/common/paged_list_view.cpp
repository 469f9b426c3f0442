#include "ui/common/paged_list_view.h"

#include "core/widgets/design_units.h"
#include "ui/custom/busy_spinner.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "util/widgets/vc_color.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor emptyTextColor(0xFF888888);
const QString generalFailure = QStringLiteral("목록을 불러오지 못했습니다.");

int rowHeight(QWidget *row, int width) {
    const int height = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    return std::clamp(height, row->minimumHeight(), row->maximumHeight());
}

// The mark that grows above the rows while the list is pulled down.
class PullMark : public QWidget {
public:
    explicit PullMark(QWidget *parent) : QWidget(parent) {
        setObjectName(QStringLiteral("pagedListPull"));
        setFixedHeight(0);
    }
    double share = 0; // 0..1 of the pull that refreshes

protected:
    void paintEvent(QPaintEvent *) override {
        if (height() <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double d = std::min<double>(DesignUnits::w(24), height() * 0.6);
        const QRectF box((width() - d) / 2, (height() - d) / 2, d, d);
        painter.setPen(QPen(VCColor::primary(), DesignUnits::w(2.5), Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(box, 90 * 16, -int(360 * 16 * std::clamp(share, 0.0, 1.0)));
    }
};

// The empty text and the failure line: one quiet grey line, centred.
CustomTextStyle noteStyle() {
    CustomTextStyle style;
    style.fontSize = 14;
    style.fontColor = emptyTextColor;
    style.align = Qt::AlignCenter;
    return style;
}

} // namespace

PagedListView::PagedListView(RowFactory factory, QWidget *parent)
    : QWidget(parent), m_factory(std::move(factory)) {
    setObjectName(QStringLiteral("pagedList"));
    auto *stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);

    // Behind the list, so a pull works on an empty list as well.
    m_empty = new CustomText(QString(), noteStyle(), this);
    m_empty->setObjectName(QStringLiteral("pagedListEmpty"));
    stack->addWidget(m_empty, 0, 0, Qt::AlignCenter);
    m_spinner = new BusySpinner(this);
    m_spinner->setObjectName(QStringLiteral("pagedListLoading"));
    m_spinner->hide();
    stack->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    m_failure = buildFailure();
    m_failure->hide();
    stack->addWidget(m_failure, 0, 0, Qt::AlignCenter);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pagedListScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    // A click on a row (a bubble copied) leaves the focus where it was, in the field being typed in.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    QPalette clear = m_scroll->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
        clear.setColor(role, Qt::transparent);
    m_scroll->setPalette(clear);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setPalette(clear);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("pagedListContent"));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_pullMark = new PullMark(m_content);
    m_column->addWidget(m_pullMark);
    m_column->addStretch(1);
    m_scroll->setWidget(m_content);
    // setWidget turns filling on, which would paint the window's dark colour over our own.
    m_content->setAutoFillBackground(false);
    stack->addWidget(m_scroll, 0, 0);
    // The retry is tapped through the list, which lies over it.
    m_failure->raise();

    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_fromBottom && !m_filling)
            m_bottomDistance =
                m_scroll->verticalScrollBar()->maximum() - m_scroll->verticalScrollBar()->value();
        fill();
    });
    qApp->installEventFilter(this);
}

PagedListView::~PagedListView() {
    qApp->removeEventFilter(this);
}

void PagedListView::setBackgroundColor(const QColor &color) {
    m_background = color;
    update();
}

void PagedListView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

void PagedListView::setEmptyText(const QString &text) {
    m_empty->setText(text);
    showState();
}

void PagedListView::setFailureText(const QString &text) {
    m_failureText->setText(text);
}

void PagedListView::setLoad(ListLoad load) {
    m_load = load;
    showState();
}

QWidget *PagedListView::buildFailure() {
    auto *note = new QWidget(this);
    note->setObjectName(QStringLiteral("pagedListFailure"));
    auto *column = new QVBoxLayout(note);
    column->setContentsMargins(0, 0, 0, 0);
    m_failureText = new CustomText(generalFailure, noteStyle());
    m_failureText->setObjectName(QStringLiteral("pagedListFailureText"));
    column->addWidget(m_failureText, 0, Qt::AlignHCenter);
    auto *face = new QLabel(QStringLiteral("다시 시도"));
    face->setTextFormat(Qt::PlainText);
    face->setAlignment(Qt::AlignCenter);
    DesignUnits::follow(face, [column, face] {
        column->setSpacing(DesignUnits::h(12));
        face->setFixedSize(DesignUnits::w(90), DesignUnits::h(32));
        face->setStyleSheet(
            QStringLiteral("background:white;color:%1;border:1px solid %1;border-radius:%2px;font-size:%3px")
                .arg(VCColor::primary().name())
                .arg(DesignUnits::r(4))
                .arg(DesignUnits::sp(13)));
    });
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_retry = new CInkWell(face, [this] { Q_EMIT refreshRequested(); });
    m_retry->setObjectName(QStringLiteral("pagedListRetry"));
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    return note;
}

void PagedListView::showState() {
    const bool none = m_count == 0 && !m_header;
    // A list with no words for "empty" (a conversation) has none for the rest either.
    const bool tells = none && !m_empty->text().isEmpty();
    m_empty->setVisible(none && (!tells || m_load == ListLoad::Idle));
    m_spinner->setVisible(tells && m_load == ListLoad::Loading);
    m_failure->setVisible(tells && m_load == ListLoad::Failed);
}

void PagedListView::setFromBottom(bool enabled) {
    if (enabled == m_fromBottom || !m_rows.empty())
        return;
    m_fromBottom = enabled;
    // The stretch moves above the rows, so a short list sits at the bottom.
    const int stretchAt = enabled ? m_column->count() - 1 : 1 + (m_header ? 1 : 0);
    delete m_column->takeAt(stretchAt);
    if (enabled)
        m_column->insertStretch(1 + (m_header ? 1 : 0), 1);
    else
        m_column->addStretch(1);
    m_bottomDistance = 0;
    fill();
}

int PagedListView::layoutPosition(int index) const {
    return m_fromBottom ? leadItems() + builtRowCount() - 1 - index : leadItems() + index;
}

void PagedListView::keepBottomDistance() {
    if (!m_fromBottom)
        return;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(std::max(bar->minimum(), bar->maximum() - m_bottomDistance));
}

void PagedListView::setRowMargins(double left, double top, double right, double bottom) {
    m_column->setContentsMargins(DesignUnits::w(left), DesignUnits::h(top), DesignUnits::w(right),
                                 DesignUnits::h(bottom));
    fill();
}

void PagedListView::setHeader(QWidget *header) {
    if (m_header) {
        m_column->removeWidget(m_header);
        m_header->deleteLater();
    }
    m_header = header;
    m_column->insertWidget(1, header);
    header->show();
    showState();
    fill();
}

QWidget *PagedListView::rowWidget(int index) const {
    return index >= 0 && index < builtRowCount() ? m_rows[size_t(index)] : nullptr;
}

void PagedListView::clearRows() {
    for (QWidget *row : m_rows) {
        // A row may be the one whose tap started this change: it goes once its event is done.
        m_column->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
}

void PagedListView::resetRows(int count, bool fromTop) {
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int value = m_fromBottom || fromTop ? 0 : bar->value();
    clearRows();
    m_count = std::max(0, count);
    showState();
    m_bottomDistance = 0;
    if (fromTop) {
        m_keptValue = -1;
        m_filling = true;
        bar->setValue(0);
        m_filling = false;
    }
    // A list emptied on the way (a reload) keeps the place all the same.
    m_keptValue = std::max(m_keptValue, value > 0 ? value : -1);
    fill();
}

void PagedListView::appendRows(int count) {
    m_count = std::max(builtRowCount(), count);
    showState();
    fill();
}

void PagedListView::refreshRows(const QList<qsizetype> &indexes) {
    for (const qsizetype index : indexes) {
        if (index < 0 || index >= builtRowCount())
            continue;
        QWidget *old = m_rows[size_t(index)];
        QWidget *row = m_factory(int(index));
        m_column->insertWidget(layoutPosition(int(index)), row);
        row->show();
        m_rows[size_t(index)] = row;
        m_column->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    fill();
}

void PagedListView::fill() {
    if (m_filling)
        return;
    m_filling = true;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int width = m_scroll->viewport()->width();
    const auto relayout = [this, width] {
        m_column->activate();
        const int height = m_column->hasHeightForWidth() ? m_column->totalHeightForWidth(width)
                                                         : m_column->totalSizeHint().height();
        m_content->resize(width, std::max(height, m_scroll->viewport()->height()));
        m_column->activate();
    };
    const int builtBefore = builtRowCount();
    relayout();
    keepBottomDistance();
    const QMargins margins = m_column->contentsMargins();
    const int rowWidth = std::max(1, width - margins.left() - margins.right());
    // Heights are estimated while building and checked after each layout. From the bottom, the
    // extent and the wanted reach are measured up from the content's bottom.
    for (int round = 0; round < 100 && builtRowCount() < m_count; ++round) {
        const int reach = m_scroll->viewport()->height() + DesignUnits::h(buildAhead);
        const int want = m_fromBottom ? m_content->height() - bar->value() + DesignUnits::h(buildAhead)
                                      : std::max(bar->value(), m_keptValue) + reach;
        int extent = 0;
        if (m_fromBottom)
            extent =
                !m_rows.empty() ? m_content->height() - m_rows.back()->geometry().top() : margins.bottom();
        else
            extent = !m_rows.empty() ? m_rows.back()->geometry().bottom()
                     : m_header      ? m_header->geometry().bottom()
                                     : margins.top();
        if (extent >= want)
            break;
        while (builtRowCount() < m_count && extent < want) {
            QWidget *row = m_factory(builtRowCount());
            m_column->insertWidget(m_fromBottom ? leadItems() : builtRowCount() + leadItems(), row);
            // Shown now rather than on the next turn, so the layout counts it at once.
            row->show();
            m_rows.push_back(row);
            extent += rowHeight(row, rowWidth);
        }
        relayout();
        keepBottomDistance();
    }
    if (m_keptValue >= 0) {
        // As near as the rows reach; kept on until they reach it.
        bar->setValue(std::min(m_keptValue, bar->maximum()));
        if (bar->maximum() >= m_keptValue)
            m_keptValue = -1;
    }
    m_filling = false;
    const bool lastJustBuilt = m_count > 0 && builtRowCount() == m_count && builtBefore < m_count;
    if (lastJustBuilt || lastRowInView())
        Q_EMIT lastRowReached();
}

bool PagedListView::lastRowInView() const {
    if (m_count == 0 || builtRowCount() < m_count)
        return false;
    const int viewTop = m_scroll->verticalScrollBar()->value();
    if (m_fromBottom)
        return m_rows.back()->geometry().bottom() >= viewTop;
    return m_rows.back()->geometry().top() <= viewTop + m_scroll->viewport()->height();
}

void PagedListView::scrollToRow(int index) {
    m_keptValue = -1;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    for (int guard = 0; guard < 1000 && builtRowCount() <= index && builtRowCount() < m_count; ++guard) {
        const int before = builtRowCount();
        bar->setValue(m_fromBottom ? bar->minimum() : bar->maximum());
        fill();
        if (builtRowCount() == before)
            break;
    }
    if (QWidget *row = rowWidget(index))
        bar->setValue(row->geometry().top());
}

void PagedListView::scrollToEnd() {
    scrollToRow(m_count - 1);
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(m_fromBottom ? bar->minimum() : bar->maximum());
    // Already there, the list is reached for again all the same.
    fill();
}

void PagedListView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    QTimer::singleShot(0, this, [this] { fill(); });
}

bool PagedListView::isInList(QObject *object) const {
    auto *widget = qobject_cast<QWidget *>(object);
    QWidget *viewport = m_scroll->viewport();
    return widget && (widget == viewport || viewport->isAncestorOf(widget));
}

void PagedListView::startDrag(QWidget *pressed) {
    m_keptValue = -1;
    m_dragging = true;
    m_dragStartValue = m_scroll->verticalScrollBar()->value();
    // The press becomes a drag: its widget gets a release far outside, so it never taps.
    if (pressed) {
        const QPointF away(-1e6, -1e6);
        QMouseEvent cancel(QEvent::MouseButtonRelease, away, away, Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
        m_cancelling = true;
        QCoreApplication::sendEvent(pressed, &cancel);
        m_cancelling = false;
    }
}

void PagedListView::endDrag() {
    const bool refresh = m_pullToRefresh && m_pull >= DesignUnits::h(pullThreshold);
    m_dragging = false;
    m_pull = 0;
    m_pullMark->setFixedHeight(0);
    fill();
    if (refresh)
        Q_EMIT refreshRequested();
}

bool PagedListView::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    // With a header, what grows inside the content (the header filled in, a row's seek bar) grows
    // the content too; from the bottom, so does a row that grows (a picture arrived).
    if (type == QEvent::LayoutRequest && (m_header || m_fromBottom) && watched == m_content) {
        QTimer::singleShot(0, this, [this] { fill(); });
        return false;
    }
    // A scroll bar that comes or goes changes the viewport's width, and the rows follow it.
    if (type == QEvent::Resize && watched == m_scroll->viewport()) {
        QTimer::singleShot(0, this, [this] { fill(); });
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::Wheel)
        return false;
    if (m_cancelling || !isVisible() || !isInList(watched))
        return false;
    if (!m_scrollEnabled && (type == QEvent::Wheel || (type == QEvent::MouseMove && m_pressed)))
        return true;
    if (type == QEvent::Wheel) {
        m_keptValue = -1;
        // At the end a wheel turn moves nothing, yet it still reaches for the next page.
        QTimer::singleShot(0, this, [this] { fill(); });
        return false;
    }
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_pressed = true;
        m_dragging = false;
        m_pressGlobal = mouse->globalPosition();
        // The last widget offered the press is the one that took it.
        m_pressTarget = static_cast<QWidget *>(watched);
        return false;
    case QEvent::MouseMove: {
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPointF delta = mouse->globalPosition() - m_pressGlobal;
        if (!m_dragging) {
            if (std::abs(delta.y()) < QApplication::startDragDistance())
                return false;
            startDrag(m_pressTarget);
        }
        QScrollBar *bar = m_scroll->verticalScrollBar();
        const int target = m_dragStartValue - int(delta.y());
        m_pull = target < 0 && m_pullToRefresh ? -target : 0;
        bar->setValue(std::max(0, target));
        auto *mark = static_cast<PullMark *>(m_pullMark);
        mark->share = double(m_pull) / DesignUnits::h(pullThreshold);
        // Half the pull, up to a little more than the threshold, so it feels elastic.
        mark->setFixedHeight(std::min(m_pull / 2, DesignUnits::h(pullThreshold * 0.8)));
        mark->update();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_pressed = false;
        if (!m_dragging)
            return false;
        endDrag();
        return true;
    default:
        return false;
    }
}
