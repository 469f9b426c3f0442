#pragma once

#include "core/rx.h"
#include "network/data/call_data.h"
#include "network/data/live_value.h"

#include <QColor>
#include <QWidget>

class CustomText;
class QSlider;

// The seek bar of a recording player: the bar showing the position out of the length, and under it
// the position (left) and the length (right). A click on the bar seeks to that point; a drag seeks
// where it is let go.
class SeekBar : public QWidget {
    Q_OBJECT
public:
    explicit SeekBar(const QColor &timeColor, QWidget *parent = nullptr);

    // The bar of a recording row: its position and length, shown only while the row plays.
    static SeekBar *forRow(const marvik::data::CallData &row, const QColor &timeColor);

    // Shows the position and length (ms) now and at every change.
    void follow(const marvik::data::LiveValue<double> &position,
                const marvik::data::LiveValue<double> &duration);
    void follow(Rx<double> &position, Rx<double> &duration);
    void setTimes(qint64 positionMs, qint64 durationMs);

    QSlider *bar() const { return m_bar; }
    CustomText *positionText() const { return m_position; }
    CustomText *durationText() const { return m_duration; }

Q_SIGNALS:
    void seekRequested(qint64 positionMs);

private:
    QSlider *m_bar;
    CustomText *m_position;
    CustomText *m_duration;
};
