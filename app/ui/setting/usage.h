#pragma once

#include "core/widgets/page.h"
#include "network/data/usage_data.h"
#include "ui/setting/usage_controller.h"

#include <QColor>
#include <QList>
#include <QPointer>

class QVBoxLayout;

// "이 달의 통화/문자 사용량": the month's free allowances of the school and the personal number, the
// school's limit, and what each of her numbers used, by kind. (The reply record of the same name is
// marvik::data::Usage.)
class Usage : public Page {
    Q_OBJECT
public:
    explicit Usage(QWidget *parent = nullptr);

    static void open();

    // One part of a benefit value: a word in normal type ("이동전화"; may be empty) and the value
    // drawn in the accent colour after it.
    struct BenefitPart {
        QString label;
        QString value;
        bool operator==(const BenefitPart &) const = default;
    };
    using Benefit = QList<BenefitPart>;

    static Benefit getSchoolCallBenefit(const UsageController &c);
    static Benefit getSchoolMessageBenefit(const UsageController &c);
    static Benefit getPersonalCallBenefit(const UsageController &c);
    static Benefit getPersonalMessageBenefit(const UsageController &c);
    // One number's block: the strip of its place, its number, its rows grouped by kind.
    static QWidget *getUsageItem(const marvik::data::UsageData &data, int index);
    // Yellow at even places, blue at odd ones.
    static QColor stripColor(int index);

    UsageController *controller() const { return m_controller; }

private:
    QWidget *buildBenefitsBar();
    void rebuild();

    QPointer<UsageController> m_controller;
    QVBoxLayout *m_blocks = nullptr;
};
