#pragma once

#include "core/widgets/dialog_handle.h"
#include "omni/omni_dtp_basic.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

// The chosen local date-time (second 0), or nothing when the picker was closed otherwise.
using PickerDone = std::function<void(const std::optional<QDateTime> &picked)>;

// The dialog frame: OmniDtpBasic on the dialog's surface, at most 350 × 650; the body scrolls when
// the window is lower. It closes itself through its own handle.
class OmniDateTimePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int transitionMs = 200;
    static constexpr double cornerRadius = 4.0;

    OmniDateTimePicker(const QDateTime &initialDate, const QDateTime &firstDate, const QDateTime &lastDate,
                       OmniDateTimePickerType type = OmniDateTimePickerType::dateAndTime,
                       QWidget *parent = nullptr);

    void setHandle(const DialogHandle &handle) { m_handle = handle; }
    OmniDtpBasic *body() const { return m_body; }
    QScrollArea *scrollArea() const { return m_scroll; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    DialogHandle m_handle;
    QScrollArea *m_scroll;
    OmniDtpBasic *m_body;
};

// Opens the picker over context's page on its navigator (the window's navigator when context lies in
// none). onDone runs once, later, with the value of "확인" or with nothing ("취소", a tap outside,
// Escape), and never once context is gone. Dates that cannot make a calendar (an invalid one, or
// lastDate's day before firstDate's) open nothing and complete with nothing. Returns the dialog's
// handle (a closed one when nothing opened).
DialogHandle showOmniDateTimePicker(QWidget *context, const QDateTime &firstDate,
                                    const QDateTime &initialDate, const QDateTime &lastDate,
                                    PickerDone onDone);
