#include "omni/time_picker_spinner.h"

#include "core/widgets/app_fonts.h"
#include "omni/spinner_column.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {
// Rows a flick adds on the hour and minute wheels, and on the AM/PM wheel.
constexpr int numberFlingItems = 3;
constexpr int meridiemFlingItems = 1;
constexpr int copies = 3;
constexpr int separatorGap = 10;
} // namespace

TimePickerSpinner::TimePickerSpinner(const QDateTime &startTime, TimeChanged onTimeChanged, QWidget *parent)
    : QWidget(parent), m_startTime(startTime), m_onTimeChanged(std::move(onTimeChanged)) {
    setObjectName(QStringLiteral("timePickerSpinner"));
    const int hour = startTime.time().hour();
    m_hourIndex = hour % _getHourCount + _getHourCount;
    m_minuteIndex = startTime.time().minute() + _getMinuteCount;
    m_meridiemIndex = hour >= 12 ? 2 : 1;

    m_meridiem = apSpinner();
    m_hour = spinner(_getHourCount, QStringLiteral("hourColumn"));
    m_minute = spinner(_getMinuteCount, QStringLiteral("minuteColumn"));
    m_meridiem->jumpTo((m_meridiemIndex - 1) * _getItemHeight);
    m_hour->jumpTo((m_hourIndex - 1) * _getItemHeight);
    m_minute->jumpTo((m_minuteIndex - 1) * _getItemHeight);

    connect(m_hour, &SpinnerColumn::offsetChanged, this,
            [this] { follow(m_hour, m_hourIndex, m_hourMoving); });
    connect(m_minute, &SpinnerColumn::offsetChanged, this,
            [this] { follow(m_minute, m_minuteIndex, m_minuteMoving); });
    connect(m_meridiem, &SpinnerColumn::offsetChanged, this,
            [this] { follow(m_meridiem, m_meridiemIndex, m_meridiemMoving); });
    connect(m_hour, &SpinnerColumn::cameToRest, this,
            [this] { comeToRest(m_hour, _getHourCount, m_hourIndex, m_hourMoving); });
    connect(m_minute, &SpinnerColumn::cameToRest, this,
            [this] { comeToRest(m_minute, _getMinuteCount, m_minuteIndex, m_minuteMoving); });
    connect(m_meridiem, &SpinnerColumn::cameToRest, this, [this] {
        m_meridiemMoving = false;
        report();
    });

    auto *colon = new QLabel(QStringLiteral(":"));
    colon->setTextFormat(Qt::PlainText);
    QFont bold(AppFonts::medium);
    bold.setPixelSize(16);
    bold.setBold(true);
    colon->setFont(bold);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(m_meridiem);
    row->addWidget(m_hour);
    row->addSpacing(separatorGap);
    row->addWidget(colon);
    row->addSpacing(separatorGap);
    row->addWidget(m_minute);
    row->addStretch();
    setFixedHeight(SpinnerColumn::visibleRows * _getItemHeight);

    // The first report follows the first frame, as the dialog is already on screen.
    QMetaObject::invokeMethod(this, &TimePickerSpinner::report, Qt::QueuedConnection);
}

SpinnerColumn *TimePickerSpinner::spinner(int count, const QString &name) {
    auto *column = new SpinnerColumn(
        count * copies, [count](int row) { return QString::number(getItemNumber(row, count)); },
        ItemScrollPhysics(numberFlingItems), _getItemWidth, this);
    column->setObjectName(name);
    return column;
}

SpinnerColumn *TimePickerSpinner::apSpinner() {
    auto *column = new SpinnerColumn(
        4,
        [](int row) {
            if (row == 1)
                return amText;
            if (row == 2)
                return pmText;
            return QString();
        },
        ItemScrollPhysics(meridiemFlingItems), meridiemWidth, this);
    column->setObjectName(QStringLiteral("meridiemColumn"));
    return column;
}

int TimePickerSpinner::getItemNumber(int row, int count) {
    const int number = row % count;
    return count == _getHourCount && number == 0 ? 12 : number;
}

void TimePickerSpinner::follow(SpinnerColumn *column, int &index, bool &moving) {
    index = int(std::lround(column->offset() / _getItemHeight)) + 1;
    moving = true;
    if (column != m_meridiem)
        column->setCovered(true);
}

void TimePickerSpinner::comeToRest(SpinnerColumn *column, int count, int &index, bool &moving) {
    const int copy = index / count;
    if (copy == 0 || copy == 2) {
        const int shift = copy == 0 ? count : -count;
        index += shift;
        column->jumpTo(column->offset() + shift * _getItemHeight);
    }
    moving = false;
    column->setCovered(false);
    report();
}

QDateTime TimePickerSpinner::getDateTime() const {
    // The rows' numbers, not the raw indexes: a wheel still turning in an outer copy when another
    // comes to rest then reports what it shows rather than an hour out of range.
    const int hour = m_hourIndex % _getHourCount + (m_meridiemIndex == 2 ? 12 : 0);
    const int minute = m_minuteIndex % _getMinuteCount;
    return QDateTime(m_startTime.date(), QTime(hour, minute, m_startTime.time().second()));
}

void TimePickerSpinner::report() {
    if (m_onTimeChanged)
        m_onTimeChanged(getDateTime());
}
