#pragma once

#include "core/widgets/dialog_handle.h"

#include <QTime>
#include <QWidget>

#include <functional>

class ButtonRow;
class TimePickerSpinner;

// The 12-hour time picker: 오전/오후, hour 1 to 12 and minute wheels over "취소" and "확인".
class TimePickerDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 300;
    static constexpr double cornerRadius = 4.0;

    TimePickerDialog(const QTime &initial, std::function<void(const QTime &)> onConfirm,
                     std::function<void()> onCancel, QWidget *parent = nullptr);

    TimePickerSpinner *spinner() const { return m_spinner; }
    ButtonRow *buttons() const { return m_buttons; }
    // What the wheels show.
    QTime time() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TimePickerSpinner *m_spinner;
    ButtonRow *m_buttons;
};

// "HH:mm" (hour 0 to 23); nothing for an empty or malformed text.
std::optional<QTime> parseStoredTime(const QString &stored);
// "HH:mm" with two digits each.
QString storedTime(const QTime &time);

// Opens the picker over context's page at the stored "HH:mm" (at now for an empty or malformed
// one). onPicked gets the chosen time as "HH:mm" after "확인", never after "취소", a tap outside or
// once context is gone.
DialogHandle showTimePickerDialog(QWidget *context, const QString &stored,
                                  std::function<void(const QString &time)> onPicked,
                                  const QTime &now = QTime::currentTime());
