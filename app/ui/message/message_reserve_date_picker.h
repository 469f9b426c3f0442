#pragma once

#include "core/rx.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class CustomText;

// The sending time of both reservation screens: the picker from now to the line's expiry
// ("expired_date"), starting at reserveTime. picked runs only with a value the teacher confirmed;
// no picker opens when the expiry is empty or not a date. False when nothing opened.
bool showMyDatePicker(QWidget *context, const QDateTime &reserveTime,
                      std::function<void(const QDateTime &picked)> picked);

// The grey bar of both reservation screens: "예약 발송 : " and the time as "M월 d일(E) a h:mm";
// a tap opens showMyDatePicker and a confirmed value becomes the time.
class ReserveTimeBar : public QWidget {
    Q_OBJECT
public:
    explicit ReserveTimeBar(Rx<QDateTime> &reserveTime, QWidget *parent = nullptr);

    static QString label(const QDateTime &reserveTime);
    QString text() const;
    // What a tap does.
    void pick();

private:
    Rx<QDateTime> &m_reserveTime;
    CustomText *m_text = nullptr;
};
