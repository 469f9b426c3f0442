#pragma once

#include "core/widgets/page.h"
#include "ui/setting/phone_charge_controller.h"

#include <QPointer>

// "통화연결 방식": what each way of reaching her mobile phone costs, and the note that 0507 numbers
// use internet calling only.
class PhoneCharge : public Page {
    Q_OBJECT
public:
    explicit PhoneCharge(QWidget *parent = nullptr);

    static void open();

    PhoneChargeController *controller() const { return m_controller; }

    // "-  " and the text, wrapping within the rest of the width.
    static QWidget *customFormatText(const QString &text);

private:
    QWidget *buildBody();

    QPointer<PhoneChargeController> m_controller;
};
