#pragma once

#include <QAbstractButton>
#include <QDateTime>
#include <QWidget>

#include <functional>

class CalendarDatePicker;
class TimePickerSpinner;

// The kinds of the picker; only the calendar with the time spinner is used.
enum class OmniDateTimePickerType { dateAndTime };

// Hands the picker's dates, reduced to days, to the month calendar.
class Calendar : public QWidget {
    Q_OBJECT
public:
    Calendar(const QDateTime &initialDate, const QDateTime &firstDate, const QDateTime &lastDate,
             std::function<void(const QDate &)> onDayChosen, QWidget *parent = nullptr);
    CalendarDatePicker *calendarDatePicker() const { return m_picker; }

private:
    CalendarDatePicker *m_picker;
};

// A flat text button of the picker's button row.
class PickerTextButton : public QAbstractButton {
    Q_OBJECT
public:
    PickerTextButton(const QString &text, const QString &name, QWidget *parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
};

// "취소" and "확인" side by side, equal in width, with a short divider between them.
class ButtonRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 48;
    static constexpr int dividerHeight = 20;

    ButtonRow(std::function<void()> onCancel, std::function<void()> onConfirm, QWidget *parent = nullptr);
    QAbstractButton *cancelButton() const { return m_cancel; }
    QAbstractButton *confirmButton() const { return m_confirm; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QAbstractButton *m_cancel;
    QAbstractButton *m_confirm;
};

// The picker's body: calendar, time spinner and button row. It owns the working value
// pickedDateTime: initialDate as given, then the chosen day and the spinners' hour and minute with
// second 0. Nothing is clamped to the range; only the calendar limits the days.
class OmniDtpBasic : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxWidth = 350;
    static constexpr int maxHeight = 650;
    static constexpr int spinnerGap = 24;

    OmniDtpBasic(const QDateTime &initialDate, const QDateTime &firstDate, const QDateTime &lastDate,
                 OmniDateTimePickerType type, std::function<void(const QDateTime &)> onConfirm,
                 std::function<void()> onCancel, QWidget *parent = nullptr);

    QDateTime pickedDateTime() const { return m_pickedDateTime; }
    OmniDateTimePickerType type() const { return m_type; }
    Calendar *calendar() const { return m_calendar; }
    TimePickerSpinner *timePickerSpinner() const { return m_spinner; }
    ButtonRow *buttonRow() const { return m_buttons; }

    // The content's own height, before any limit of the window.
    int contentHeight() const;

private:
    void dayChosen(const QDate &day);
    void timeChanged(const QDateTime &time);

    OmniDateTimePickerType m_type;
    QDateTime m_pickedDateTime;
    Calendar *m_calendar;
    TimePickerSpinner *m_spinner;
    ButtonRow *m_buttons;
};
