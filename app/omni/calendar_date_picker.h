#pragma once

#include "core/rx.h"

#include <QAbstractButton>
#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

using DayChosen = std::function<void(const QDate &day)>;

// Where the cells of a month page go: 7 equal columns, rows as high as the smaller of 42 and the
// page's height / 7; columns run right to left in right-to-left text.
struct DayPickerGridDelegate {
    static constexpr double maxRowHeight = 42.0;
    static QRectF cellRect(int index, const QSizeF &page, Qt::LayoutDirection direction);
};

// The keyboard-focused day handed down to the month pages (none while the day grid lacks the
// focus); pages hear of it only when it becomes another day.
using FocusedDate = Rx<std::optional<QDate>>;

// The calendar's header: the displayed month, not a control.
class DatePickerModeToggleButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 52;
    // Left for the month pager's arrows at the end of the row.
    static constexpr int arrowSpace = 108;

    explicit DatePickerModeToggleButton(QWidget *parent = nullptr);
    QString title() const { return m_title; }
    void setTitle(const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
};

// One enabled day of a month page: a tap target with the day's accessible name.
class DayCell : public QWidget {
    Q_OBJECT
public:
    DayCell(const QDate &day, bool isSelected, bool isToday, std::function<void()> onTap, QWidget *parent);

    QDate day() const { return m_day; }
    bool isSelected() const { return m_selected; }
    bool isToday() const { return m_today; }
    bool hasDayFocus() const { return m_focused; }
    void setDayFocus(bool focused);
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QDate m_day;
    bool m_selected;
    bool m_today;
    bool m_focused = false;
    bool m_pressed = false;
    std::function<void()> m_onTap;
};

// One month page: weekday letters, blanks before the 1st, and the days. Days outside
// [firstDate, lastDate] are drawn dimmed by the page itself and take no input.
class DayPicker : public QWidget {
    Q_OBJECT
public:
    static inline const QStringList weekdayLetters = {
        QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"),
        QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("S")};

    DayPicker(const QDate &displayedMonth, const QDate &today, const QDate &firstDate, const QDate &lastDate,
              const QDate &selectedDate, DayChosen onChanged, FocusedDate &focusedDate,
              QWidget *parent = nullptr);

    QDate displayedMonth() const { return m_month; }
    // Empty cells before the 1st, counted from Sunday (0 to 6).
    int leadingBlanks() const;
    int dayCount() const { return m_month.daysInMonth(); }
    bool isDisabled(const QDate &day) const;
    // The tap target of an enabled day of this month, else nullptr.
    DayCell *cellFor(const QDate &day) const;
    void setSelectedDate(const QDate &day);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Kept, so that a swipe may start between the days.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showFocus(const std::optional<QDate> &day);

    QDate m_month;
    QDate m_today;
    QDate m_firstDate;
    QDate m_lastDate;
    QDate m_selectedDate;
    QList<DayCell *> m_cells;
};

// A chevron button of the month pager.
class ChevronButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int extent = 48;
    ChevronButton(bool pointsLeft, const QString &name, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pointsLeft;
};

// The month pager: one page a month from firstDate's month to lastDate's month, the arrows, and
// the day grid's keyboard focus. firstDate must not lie after lastDate.
class MonthPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageChangeMs = 200;
    // A horizontal drag past this many pixels swipes; past a quarter of the page it turns it.
    static constexpr int swipeSlop = 12;

    MonthPicker(const QDate &initialMonth, const QDate &today, const QDate &firstDate, const QDate &lastDate,
                const QDate &selectedDate, DayChosen onChanged,
                std::function<void(const QDate &)> onDisplayedMonthChanged, QWidget *parent = nullptr);

    int pageCount() const;
    int currentPage() const { return m_page; }
    QDate currentMonth() const;
    bool isDisplayingFirstMonth() const;
    bool isDisplayingLastMonth() const;
    void handlePreviousMonth();
    void handleNextMonth();
    bool isPaging() const;

    std::optional<QDate> gridFocusDay() const { return m_gridFocusDay; }
    const FocusedDate &focusedDate() const { return m_focusedDate; }
    QWidget *dayGrid() const { return m_dayGrid; }
    DayPicker *currentDayPicker() const { return m_current; }
    ChevronButton *previousButton() const { return m_previous; }
    ChevronButton *nextButton() const { return m_next; }

    void setSelectedDate(const QDate &day);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    DayPicker *buildPage(int page);
    void showPage(int page, bool animate);
    void pageChanged();
    void chooseDay(const QDate &day);
    void moveFocus(int days);
    void setGridFocusDay(const std::optional<QDate> &day);
    void updateFocusedDate();
    void updateArrows();
    void layoutPages();
    // Swiping the pages: true when the event belongs to a swipe and must not choose a day.
    bool swipe(QEvent *event);

    QDate m_firstMonth;
    QDate m_today;
    QDate m_firstDate;
    QDate m_lastDate;
    QDate m_selectedDate;
    DayChosen m_onChanged;
    std::function<void(const QDate &)> m_onDisplayedMonthChanged;
    int m_page = 0;
    std::optional<QDate> m_gridFocusDay;
    FocusedDate m_focusedDate;

    // In this order: Tab goes from the arrows to the grid.
    ChevronButton *m_previous;
    ChevronButton *m_next;
    QWidget *m_dayGrid;
    QPointer<DayPicker> m_current;
    QPointer<DayPicker> m_leaving;
    std::optional<QPointF> m_swipeStart; // global press position
    bool m_swiping = false;
    int m_slideDirection = 0; // +1: the new page comes from the end side
    double m_slide = 1.0;     // 0 -> 1 while pages change
    QVariantAnimation *m_slideAnimation;
};

// The month calendar of the picker: header and pager, 346 high. Only days from firstDate to
// lastDate can be chosen; a chosen day goes to onDayChosen. An initialDate whose month lies outside
// the range opens on the nearest month inside it, and stays the selected day.
class CalendarDatePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int calendarHeight = 346;

    CalendarDatePicker(const QDate &initialDate, const QDate &firstDate, const QDate &lastDate,
                       DayChosen onDayChosen, QWidget *parent = nullptr);

    QDate today() const { return m_today; }
    QDate currentDisplayedMonthDate() const { return m_currentDisplayedMonthDate; }
    QDate selectedDate() const { return m_selectedDate; }
    DatePickerModeToggleButton *header() const { return m_header; }
    MonthPicker *monthPicker() const { return m_monthPicker; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void handleMonthChanged(const QDate &month);
    void handleDayChanged(const QDate &day);

    QDate m_today;
    QDate m_currentDisplayedMonthDate;
    QDate m_selectedDate;
    DayChosen m_onDayChosen;
    DatePickerModeToggleButton *m_header;
    MonthPicker *m_monthPicker;
};
