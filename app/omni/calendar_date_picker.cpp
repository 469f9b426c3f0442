/*
 * Draws and drives a month calendar in which a day is picked by mouse or keyboard and months
 * change by arrow, key or swipe. CalendarDatePicker holds the title and a MonthPicker, which
 * builds a DayPicker for the shown month and slides from one to the next; DayPicker makes a
 * DayCell for each selectable day. A chosen day travels up by callbacks, from cell to MonthPicker
 * to CalendarDatePicker, which sends the new selection back down before telling its owner.
 * Keyboard focus stays on one grid widget, and the shared m_focusedDate tells the pages which day
 * to highlight. Months are addressed by page number, page 0 being the month of firstDate.
 */
#include "omni/calendar_date_picker.h"

#include "core/clock.h"
#include "core/widgets/app_fonts.h"
#include "util/widgets/util.h"

#include <QAccessible>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr int gridInset = 8;
constexpr int headerStart = 16;
// Used both for the end of the title area and for placing the arrows, so the two stay in step.
constexpr int headerEnd = 4;
constexpr double dayFontPx = 13.0;
constexpr double weekdayFontPx = 12.0;
constexpr double titleFontPx = 14.0;

// Months are compared and stored as their first day, so two dates of one month become equal.
QDate monthOf(const QDate &day) {
    return QDate(day.year(), day.month(), 1);
}

// Counts calendar months and ignores the days: November 2023 to February 2024 gives 12 + 2 - 11 =
// 3. Negative when to lies in an earlier month.
int monthsBetween(const QDate &from, const QDate &to) {
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(opacity));
    return color;
}

// Sized in pixels, not points, to match the pixel geometry of the cells; the size is rounded
// because setPixelSize takes an int.
QFont pixelFont(double px) {
    QFont font(AppFonts::medium);
    font.setPixelSize(int(std::lround(px)));
    return font;
}

// The ease curve of page changes (the usual CSS "ease").
QEasingCurve easeCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// The flags are independent, and paintDay ranks them. DayCell passes disabled as false; DayPicker
// passes it as true, and focused as false, for the days it paints itself.
struct DayLook {
    bool selected = false;
    bool today = false;
    bool disabled = false;
    bool focused = false;
};

// Selected before today before plain; a selected day stays selected even when disabled.
void paintDay(QPainter &painter, const QRectF &cell, int day, const DayLook &look, const QPalette &palette) {
    const QColor onSurface = palette.color(QPalette::WindowText);
    const QColor primary = palette.color(QPalette::Highlight);
    // The 2 pixels taken off leave room for the focus ellipse, which is 1 pixel wider on each
    // side. A cell of 44 by 42 gives min(44, 42, 40) - 2 = 38, and the focus ellipse is 40.
    const double diameter = std::min({cell.width(), cell.height(), 40.0}) - 2.0;
    const QRectF circle(cell.center().x() - diameter / 2, cell.center().y() - diameter / 2, diameter,
                        diameter);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor text;
    // Painted before the day's own circle, so on a selected day it shows only as a thin ring
    // around the filled circle.
    if (look.focused && !look.disabled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(onSurface, 0.12));
        painter.drawEllipse(circle.adjusted(-1, -1, 1, 1));
    }
    if (look.selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(primary);
        painter.drawEllipse(circle);
        text = palette.color(QPalette::HighlightedText);
    } else if (look.today) {
        const QColor color = look.disabled ? withOpacity(onSurface, 0.38) : primary;
        painter.setPen(QPen(color, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
        text = color;
    } else {
        text = withOpacity(onSurface, look.disabled ? 0.38 : 0.87);
    }
    painter.setPen(text);
    painter.setFont(pixelFont(dayFontPx));
    painter.drawText(cell, Qt::AlignCenter, QString::number(day));
}

// English whatever the system locale is, for example "Tuesday, March 5, 2024"; it goes into the
// accessible name of a cell.
QString englishDate(const QDate &day) {
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(day, QStringLiteral("dddd, MMMM d, yyyy"));
}

} // namespace

// The page is a grid of 7 columns and 7 rows: indexes 0 to 6 are the weekday letters, the days
// follow. Seven rows are enough, since 31 days after 6 blanks end at index 7 + 6 + 30 = 43, in row
// 6. Right to left mirrors the column only: index 9 is row 1, column 2, and becomes column 4.
QRectF DayPickerGridDelegate::cellRect(int index, const QSizeF &page, Qt::LayoutDirection direction) {
    const double width = page.width() / 7.0;
    const double height = std::min(maxRowHeight, page.height() / 7.0);
    int column = index % 7;
    if (direction == Qt::RightToLeft)
        column = 6 - column;
    return QRectF(column * width, (index / 7) * height, width, height);
}

DatePickerModeToggleButton::DatePickerModeToggleButton(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("calendarHeader"));
    // The header lies over the full width of the month picker, arrows included, so it must let
    // clicks through to them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(height);
}

void DatePickerModeToggleButton::setTitle(const QString &title) {
    m_title = title;
    setAccessibleName(title);
    update();
}

void DatePickerModeToggleButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QFont font = pixelFont(titleFontPx);
    painter.setFont(font);
    painter.setPen(withOpacity(palette().color(QPalette::WindowText), 0.6));
    // The space is kept free on the right in both layout directions, because
    // MonthPicker::resizeEvent puts the arrows there in both.
    const QRect area = rect().adjusted(headerStart, 0, -(headerEnd + arrowSpace), 0);
    const QString shown = QFontMetrics(font).elidedText(m_title, Qt::ElideRight, area.width());
    painter.drawText(area, int(Qt::AlignVCenter | Qt::AlignLeading), shown);
}

DayCell::DayCell(const QDate &day, bool isSelected, bool isToday, std::function<void()> onTap,
                 QWidget *parent)
    : QWidget(parent), m_day(day), m_selected(isSelected), m_today(isToday), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("day%1").arg(day.day()));
    setAccessibleName(QStringLiteral("%1, %2").arg(day.day()).arg(englishDate(day)));
    // The member is already set; this call is for the accessible description that goes with it.
    setSelected(isSelected);
}

// Marks the day the keyboard is on, which is not Qt's widget focus: that stays on the grid.
// DayPicker::showFocus calls this on every cell at each change, so the early return keeps
// unchanged cells from repainting or announcing themselves again.
void DayCell::setDayFocus(bool focused) {
    if (m_focused == focused)
        return;
    m_focused = focused;
    update();
    if (focused) {
        QAccessibleEvent event(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void DayCell::setSelected(bool selected) {
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    update();
}

void DayCell::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintDay(painter, rect(), m_day.day(), {m_selected, m_today, false, m_focused}, palette());
}

void DayCell::mousePressEvent(QMouseEvent *event) {
    // Assigned on every press, so a value left over from a release that the swipe filter swallowed
    // cannot count as a tap later.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void DayCell::mouseReleaseEvent(QMouseEvent *event) {
    // A tap needs the left button pressed and released inside this cell; dragging out before the
    // release cancels it.
    const bool tapped =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tapped && m_onTap)
        m_onTap();
}

// Takes any day of the month to show. Only days within firstDate and lastDate get a cell, so the
// others cannot be tapped; paintEvent draws them.
DayPicker::DayPicker(const QDate &displayedMonth, const QDate &today, const QDate &firstDate,
                     const QDate &lastDate, const QDate &selectedDate, DayChosen onChanged,
                     FocusedDate &focusedDate, QWidget *parent)
    : QWidget(parent), m_month(monthOf(displayedMonth)), m_today(today), m_firstDate(firstDate),
      m_lastDate(lastDate), m_selectedDate(selectedDate) {
    setObjectName(QStringLiteral("dayPicker"));
    for (int d = 1; d <= m_month.daysInMonth(); ++d) {
        const QDate day(m_month.year(), m_month.month(), d);
        if (isDisabled(day))
            continue;
        m_cells << new DayCell(
            day, day == m_selectedDate, day == m_today, [onChanged, day] { onChanged(day); }, this);
    }
    focusedDate.listen(this, [this](const std::optional<QDate> &day) { showFocus(day); });
    // A page built while a day is already focused must show it at once, not at the next change.
    showFocus(focusedDate.value());
}

// Weeks start on Sunday. Qt numbers Monday 1 to Sunday 7, so the remainder makes Sunday 0. March
// 2024 starts on a Friday, 5, which puts day 1 at index 7 + 5 = 12: row 1, column 5.
int DayPicker::leadingBlanks() const {
    return m_month.dayOfWeek() % 7;
}

// Both ends of the range can be selected.
bool DayPicker::isDisabled(const QDate &day) const {
    return day > m_lastDate || day < m_firstDate;
}

// Null for a disabled day or a day of another month; MonthPicker uses that to refuse keyboard
// choices.
DayCell *DayPicker::cellFor(const QDate &day) const {
    for (auto *cell : m_cells)
        if (cell->day() == day)
            return cell;
    return nullptr;
}

void DayPicker::setSelectedDate(const QDate &day) {
    m_selectedDate = day;
    for (auto *cell : m_cells)
        cell->setSelected(cell->day() == day);
    // The cells repaint themselves; this repaints the disabled days, one of which may be or have
    // been the selected one.
    update();
}

// An empty value clears the highlight, and so does a day of another month, since no cell matches
// it. Two pages can therefore listen at once during a slide.
void DayPicker::showFocus(const std::optional<QDate> &day) {
    for (auto *cell : m_cells)
        cell->setDayFocus(day && cell->day() == *day);
}

// A left press between the days or on a disabled one stops here; other buttons go on to the
// parent.
void DayPicker::mousePressEvent(QMouseEvent *event) {
    event->setAccepted(event->button() == Qt::LeftButton);
}

void DayPicker::resizeEvent(QResizeEvent *) {
    const QSizeF page = QSizeF(size());
    const int first = 7 + leadingBlanks();
    for (auto *cell : m_cells)
        cell->setGeometry(
            DayPickerGridDelegate::cellRect(first + cell->day().day() - 1, page, layoutDirection())
                .toAlignedRect());
}

// Paints what has no cell of its own: the weekday letters and the disabled days. The cells, being
// child widgets, draw over it.
void DayPicker::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF page = QSizeF(size());
    painter.setFont(pixelFont(weekdayFontPx));
    painter.setPen(withOpacity(palette().color(QPalette::WindowText), 0.6));
    for (int i = 0; i < 7; ++i)
        painter.drawText(DayPickerGridDelegate::cellRect(i, page, layoutDirection()), Qt::AlignCenter,
                         weekdayLetters[i]);
    const int first = 7 + leadingBlanks();
    for (int d = 1; d <= m_month.daysInMonth(); ++d) {
        const QDate day(m_month.year(), m_month.month(), d);
        if (!isDisabled(day))
            continue;
        // paintDay changes pen, brush, font and render hints without putting them back.
        painter.save();
        paintDay(painter, DayPickerGridDelegate::cellRect(first + d - 1, page, layoutDirection()), d,
                 {day == m_selectedDate, day == m_today, true, false}, palette());
        painter.restore();
    }
}

ChevronButton::ChevronButton(bool pointsLeft, const QString &name, QWidget *parent)
    : QAbstractButton(parent), m_pointsLeft(pointsLeft) {
    setObjectName(name);
    // Reached by Tab but not by click, so using an arrow with the mouse leaves the keyboard focus
    // where it was.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(extent, extent);
}

void ChevronButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor onSurface = palette().color(QPalette::WindowText);
    if (hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(onSurface, 0.12));
        painter.drawEllipse(QRectF(rect()).adjusted(4, 4, -4, -4));
    }
    QPen pen(withOpacity(onSurface, isEnabled() ? 0.6 : 0.38), 2.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF c = QRectF(rect()).center();
    // Mirrors the points sideways: with 1 the middle point lies at -3.5, the tip on the left; with
    // -1 it lies on the right.
    const double s = m_pointsLeft ? 1.0 : -1.0;
    const QPointF points[] = {c + QPointF(3.5 * s, -6), c + QPointF(-3.5 * s, 0), c + QPointF(3.5 * s, 6)};
    painter.drawPolyline(points, 3);
}

MonthPicker::MonthPicker(const QDate &initialMonth, const QDate &today, const QDate &firstDate,
                         const QDate &lastDate, const QDate &selectedDate, DayChosen onChanged,
                         std::function<void(const QDate &)> onDisplayedMonthChanged, QWidget *parent)
    : QWidget(parent), m_firstMonth(monthOf(firstDate)), m_today(today), m_firstDate(firstDate),
      m_lastDate(lastDate), m_selectedDate(selectedDate), m_onChanged(std::move(onChanged)),
      m_onDisplayedMonthChanged(std::move(onDisplayedMonthChanged)),
      m_previous(new ChevronButton(true, QStringLiteral("previousMonth"), this)),
      m_next(new ChevronButton(false, QStringLiteral("nextMonth"), this)), m_dayGrid(new QWidget(this)),
      m_slideAnimation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("monthPicker"));
    m_previous->setAccessibleName(QStringLiteral("Previous month"));
    m_next->setAccessibleName(QStringLiteral("Next month"));
    connect(m_previous, &QAbstractButton::clicked, this, &MonthPicker::handlePreviousMonth);
    connect(m_next, &QAbstractButton::clicked, this, &MonthPicker::handleNextMonth);

    m_dayGrid->setObjectName(QStringLiteral("dayGrid"));
    m_dayGrid->setAccessibleName(QStringLiteral("Day Grid"));
    // The grid takes the focus for all days, and eventFilter handles its keys. A mouse click does
    // not give it the focus.
    m_dayGrid->setFocusPolicy(Qt::TabFocus);
    m_dayGrid->installEventFilter(this);

    m_slideAnimation->setDuration(pageChangeMs);
    m_slideAnimation->setStartValue(0.0);
    m_slideAnimation->setEndValue(1.0);
    m_slideAnimation->setEasingCurve(easeCurve());
    connect(m_slideAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_slide = v.toDouble();
        layoutPages();
    });
    // Runs only when a slide reaches its end; a slide cut short by stop() is cleaned up in
    // showPage.
    connect(m_slideAnimation, &QVariantAnimation::finished, this, [this] {
        m_slide = 1.0;
        delete m_leaving;
        layoutPages();
    });

    // An initial month outside the range opens the nearest page. This needs lastDate to be no
    // earlier than the month of firstDate, so that there is at least one page to clamp to. No
    // month change is reported from here; the owner asks for currentMonth() itself.
    m_page = std::clamp(monthsBetween(m_firstMonth, monthOf(initialMonth)), 0, pageCount() - 1);
    m_current = buildPage(m_page);
    updateArrows();
}

// Counts both end months: March 2024 to February 2025 is 11 months apart and gives 12 pages.
int MonthPicker::pageCount() const {
    return monthsBetween(m_firstMonth, monthOf(m_lastDate)) + 1;
}

QDate MonthPicker::currentMonth() const {
    return m_firstMonth.addMonths(m_page);
}

bool MonthPicker::isDisplayingFirstMonth() const {
    return currentMonth() <= m_firstMonth;
}

bool MonthPicker::isDisplayingLastMonth() const {
    return currentMonth() >= monthOf(m_lastDate);
}

bool MonthPicker::isPaging() const {
    return m_slideAnimation->state() == QAbstractAnimation::Running;
}

void MonthPicker::handlePreviousMonth() {
    if (!isDisplayingFirstMonth())
        showPage(m_page - 1, true);
}

void MonthPicker::handleNextMonth() {
    if (!isDisplayingLastMonth())
        showPage(m_page + 1, true);
}

// Kept in m_selectedDate as well, because pages built later take their selection from it.
void MonthPicker::setSelectedDate(const QDate &day) {
    m_selectedDate = day;
    if (m_current)
        m_current->setSelectedDate(day);
}

DayPicker *MonthPicker::buildPage(int page) {
    auto *picker = new DayPicker(
        m_firstMonth.addMonths(page), m_today, m_firstDate, m_lastDate, m_selectedDate,
        [this](const QDate &day) { chooseDay(day); }, m_focusedDate, m_dayGrid);
    picker->setGeometry(m_dayGrid->rect());
    // A child added to a parent that is already visible stays hidden until it is shown.
    picker->show();
    // Presses on days and on the page itself may start a swipe.
    picker->installEventFilter(this);
    // Mouse events go to the cell under the pointer, so watching the page alone would miss swipes
    // that start on a day.
    for (auto *cell : picker->findChildren<DayCell *>())
        cell->installEventFilter(this);
    return picker;
}

// Swaps in a new page and, when animated, keeps the old one as m_leaving until the slide ends. A
// request during a slide drops the page still leaving and starts the next slide from the current
// page at rest.
void MonthPicker::showPage(int page, bool animate) {
    page = std::clamp(page, 0, pageCount() - 1);
    if (isPaging()) {
        // stop() does not emit finished, so the leaving page has to be deleted here.
        m_slideAnimation->stop();
        delete m_leaving;
    }
    const int from = m_page;
    if (animate && page != from) {
        m_leaving = m_current;
        m_slideDirection = page > from ? 1 : -1;
    } else {
        delete m_current;
    }
    m_page = page;
    m_current = buildPage(page);
    if (m_leaving) {
        m_slide = 0.0;
        m_slideAnimation->start();
    }
    layoutPages();
    // Comes after the new page is built and m_page is set, since pageChanged reads the month from
    // m_page and may move the focused day onto that page.
    if (page != from)
        pageChanged();
}

void MonthPicker::pageChanged() {
    const QDate month = currentMonth();
    // Paging by arrow or swipe takes the focused day along under the same number, or to the 1st if
    // the month is too short: January 31 becomes February 1. After moveFocus the day is already in
    // the new month and stays as it is.
    if (m_gridFocusDay && monthOf(*m_gridFocusDay) != month) {
        const int day = m_gridFocusDay->day() <= month.daysInMonth() ? m_gridFocusDay->day() : 1;
        setGridFocusDay(QDate(month.year(), month.month(), day));
    }
    updateArrows();
    if (m_onDisplayedMonthChanged)
        m_onDisplayedMonthChanged(month);
}

// The tapped day also becomes the keyboard's starting point. The selection itself is not changed
// here; it comes back through setSelectedDate from the owner's callback.
void MonthPicker::chooseDay(const QDate &day) {
    setGridFocusDay(day);
    if (m_onChanged)
        m_onChanged(day);
}

void MonthPicker::setGridFocusDay(const std::optional<QDate> &day) {
    m_gridFocusDay = day;
    updateFocusedDate();
}

// The pages see a focused day only while the grid has the focus. m_gridFocusDay is kept meanwhile,
// so returning to the grid resumes on the same day.
void MonthPicker::updateFocusedDate() {
    m_focusedDate.set(m_dayGrid->hasFocus() ? m_gridFocusDay : std::nullopt);
}

void MonthPicker::moveFocus(int days) {
    if (!m_gridFocusDay)
        return;
    const QDate target = m_gridFocusDay->addDays(days);
    // A step out of the range is dropped, not shortened: with the 20th as last day, moving down
    // from the 15th would reach the 22nd, so the focus stays on the 15th.
    if (target < m_firstDate || target > m_lastDate)
        return;
    // Set before the page changes, so that pageChanged finds the day in the new month and does not
    // replace it.
    setGridFocusDay(target);
    const int page = monthsBetween(m_firstMonth, monthOf(target));
    if (page != m_page)
        showPage(page, true);
}

void MonthPicker::updateArrows() {
    m_previous->setEnabled(!isDisplayingFirstMonth());
    m_next->setEnabled(!isDisplayingLastMonth());
    m_previous->setToolTip(m_previous->isEnabled() ? QStringLiteral("Previous month") : QString());
    m_next->setToolTip(m_next->isEnabled() ? QStringLiteral("Next month") : QString());
}

// Follows one press, its moves and its release, and returns true for events the day or page must
// not see. The press passes through, because until the pointer has moved it may still be a tap.
bool MonthPicker::swipe(QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            m_swipeStart = mouse->globalPosition();
        m_swiping = false;
        return false;
    }
    case QEvent::MouseMove: {
        if (!m_swipeStart)
            return false;
        // Global positions, because the events may come from different widgets, each with its own
        // coordinates.
        const QPointF travel = static_cast<QMouseEvent *>(event)->globalPosition() - *m_swipeStart;
        // A drag becomes a swipe once it is longer than swipeSlop and more sideways than vertical;
        // from then on it stays one until the release, even if it turns back.
        if (!m_swiping && std::abs(travel.x()) > swipeSlop && std::abs(travel.x()) > std::abs(travel.y()))
            m_swiping = true;
        return m_swiping;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_swipeStart)
            return false;
        const double dx = static_cast<QMouseEvent *>(event)->globalPosition().x() - m_swipeStart->x();
        const bool swiped = m_swiping;
        m_swipeStart.reset();
        m_swiping = false;
        // Not a swipe, so the release goes on to the cell, which may take it as a tap.
        if (!swiped)
            return false;
        // The pages change only beyond a quarter of the width: more than 70 pixels on a grid of
        // 280. A shorter swipe changes nothing, but its release is still swallowed, so it does not
        // choose the day it began on.
        if (std::abs(dx) > m_dayGrid->width() / 4.0) {
            // The pages follow the finger: a swipe towards the start brings the next month.
            const bool forward = (dx < 0) == (m_dayGrid->layoutDirection() == Qt::LeftToRight);
            if (forward)
                handleNextMonth();
            else
                handlePreviousMonth();
        }
        return true;
    }
    default:
        return false;
    }
}

bool MonthPicker::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_dayGrid) {
        if (qobject_cast<DayCell *>(watched) || qobject_cast<DayPicker *>(watched))
            if (swipe(event))
                return true;
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        // Only when no day has been focused yet: the selected day if it is in the shown month,
        // else today, else the 1st. The member is set directly because updateFocusedDate follows
        // anyway.
        if (!m_gridFocusDay) {
            const QDate month = currentMonth();
            if (monthOf(m_selectedDate) == month)
                m_gridFocusDay = m_selectedDate;
            else if (monthOf(m_today) == month)
                m_gridFocusDay = m_today;
            else
                m_gridFocusDay = month;
        }
        updateFocusedDate();
        break;
    case QEvent::FocusOut:
        updateFocusedDate();
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // The arrow keys follow the screen: right to left, the left key goes to the next day.
        const int sideways = m_dayGrid->layoutDirection() == Qt::RightToLeft ? -1 : 1;
        switch (key->key()) {
        case Qt::Key_Left:
            moveFocus(-sideways);
            return true;
        case Qt::Key_Right:
            moveFocus(sideways);
            return true;
        case Qt::Key_Up:
            moveFocus(-7);
            return true;
        case Qt::Key_Down:
            moveFocus(7);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // The focused day may be a disabled one, since paging keeps its number without
            // checking the range; it has no cell and is not chosen. A held key chooses once.
            if (!key->isAutoRepeat() && m_gridFocusDay && m_current && m_current->cellFor(*m_gridFocusDay))
                chooseDay(*m_gridFocusDay);
            return true;
        default:
            break;
        }
        break;
    }
    case QEvent::Resize:
        // The pages are placed by hand, not by a layout, so they must be fitted to each new grid
        // size.
        layoutPages();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Leaves the top band to the title and centres the arrows in it. Resizing the grid leads to
// layoutPages through the event filter.
void MonthPicker::resizeEvent(QResizeEvent *) {
    const int band = DatePickerModeToggleButton::height;
    const int top = (band - ChevronButton::extent) / 2;
    m_next->move(width() - headerEnd - ChevronButton::extent, top);
    m_previous->move(width() - headerEnd - 2 * ChevronButton::extent, top);
    m_dayGrid->setGeometry(gridInset, band, std::max(0, width() - 2 * gridInset),
                           std::max(0, height() - band));
}

// Places the new page and the leaving one side by side, one width apart. At width 300 going
// forward, slide 0 puts them at 300 and 0, slide 0.5 at 150 and -150, slide 1 at 0 and -300; going
// back the signs turn round. Without a leaving page the current one fills the grid.
void MonthPicker::layoutPages() {
    const QRect area = m_dayGrid->rect();
    const int shift = int(std::lround(area.width() * (1.0 - m_slide))) * m_slideDirection;
    if (m_current)
        m_current->setGeometry(area.translated(m_leaving ? shift : 0, 0));
    if (m_leaving)
        m_leaving->setGeometry(area.translated(shift - m_slideDirection * area.width(), 0));
}

CalendarDatePicker::CalendarDatePicker(const QDate &initialDate, const QDate &firstDate,
                                       const QDate &lastDate, DayChosen onDayChosen, QWidget *parent)
    : QWidget(parent), m_today(Clock::current().now().date()), m_selectedDate(initialDate),
      m_onDayChosen(std::move(onDayChosen)), m_header(new DatePickerModeToggleButton(this)) {
    setObjectName(QStringLiteral("calendarDatePicker"));
    setFixedHeight(calendarHeight);
    m_monthPicker = new MonthPicker(
        initialDate, m_today, firstDate, lastDate, m_selectedDate,
        [this](const QDate &day) { handleDayChanged(day); },
        [this](const QDate &month) { handleMonthChanged(month); }, this);
    // The month picker was created later and would otherwise cover the title.
    m_header->raise();
    // MonthPicker reports only later changes, so the first title is set here.
    handleMonthChanged(m_monthPicker->currentMonth());
}

void CalendarDatePicker::handleMonthChanged(const QDate &month) {
    m_currentDisplayedMonthDate = month;
    m_header->setTitle(Util::formatDate2(QDateTime(month, QTime(0, 0)), QStringLiteral("yyyy년 MM월")));
}

// The pages are updated before the owner is told, so its callback finds the new day already
// selected.
void CalendarDatePicker::handleDayChanged(const QDate &day) {
    m_selectedDate = day;
    m_monthPicker->setSelectedDate(day);
    if (m_onDayChosen)
        m_onDayChosen(day);
}

void CalendarDatePicker::resizeEvent(QResizeEvent *) {
    m_header->setGeometry(0, 0, width(), DatePickerModeToggleButton::height);
    // The whole area, header band included: the month picker keeps that band free for the title
    // and puts its arrows there.
    m_monthPicker->setGeometry(rect());
}
