#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class SpinnerColumn;

// The time part of the picker: AM/PM, hour and minute wheels side by side. Hour and minute turn
// endlessly (three copies of their rows, brought back to the middle copy at every rest); each rest
// reports the time through onTimeChanged. The time of day is never limited.
class TimePickerSpinner : public QWidget {
    Q_OBJECT
public:
    using TimeChanged = std::function<void(const QDateTime &)>;

    static constexpr int _getHourCount = 12;
    static constexpr int _getMinuteCount = 60;
    static constexpr int _getItemHeight = 60;
    static constexpr int _getItemWidth = 45;
    static constexpr int meridiemWidth = 54;
    static inline const QString amText = QStringLiteral("오전");
    static inline const QString pmText = QStringLiteral("오후");

    TimePickerSpinner(const QDateTime &startTime, TimeChanged onTimeChanged, QWidget *parent = nullptr);

    int hourIndex() const { return m_hourIndex; }
    int minuteIndex() const { return m_minuteIndex; }
    int meridiemIndex() const { return m_meridiemIndex; }
    bool hourMoving() const { return m_hourMoving; }
    bool minuteMoving() const { return m_minuteMoving; }
    bool meridiemMoving() const { return m_meridiemMoving; }

    SpinnerColumn *hourColumn() const { return m_hour; }
    SpinnerColumn *minuteColumn() const { return m_minute; }
    SpinnerColumn *meridiemColumn() const { return m_meridiem; }

    // The number on row i of a wheel of count values: i mod count, 12 for 0 on the hour wheel.
    static int getItemNumber(int row, int count);
    // startTime's day and second with the hour and minute the wheels show.
    QDateTime getDateTime() const;

private:
    SpinnerColumn *spinner(int count, const QString &name);
    SpinnerColumn *apSpinner();
    void follow(SpinnerColumn *column, int &index, bool &moving);
    void comeToRest(SpinnerColumn *column, int count, int &index, bool &moving);
    void report();

    QDateTime m_startTime;
    TimeChanged m_onTimeChanged;
    int m_hourIndex = -1;
    int m_minuteIndex = -1;
    int m_meridiemIndex = -1;
    bool m_hourMoving = false;
    bool m_minuteMoving = false;
    bool m_meridiemMoving = false;
    SpinnerColumn *m_hour = nullptr;
    SpinnerColumn *m_minute = nullptr;
    SpinnerColumn *m_meridiem = nullptr;
};
