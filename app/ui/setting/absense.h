#pragma once

#include "core/widgets/page.h"
#include "ui/setting/absense_controller.h"
#include "ui/setting/sound_section.h"

#include <QPointer>

class CInkWell;
class CheckRow;
class CustomSwitch;
class CustomText;
class DirectInputField;
class SoundOptionList;
class SwitchRow;
class SwitchedSection;

// The absence screen "부재 중 모드". It registers its AbsenseController and removes it when it
// closes.
class Absense : public Page {
    Q_OBJECT
public:
    explicit Absense(QWidget *parent = nullptr);
    ~Absense() override;

    // The settings tab's row.
    static void open();
    // The header's end line for an end time: "오후 3:30 에 부재 중 사용이 종료됨".
    static QString endLine(const QString &expiredTime);

    AbsenseController *controller() const { return m_controller; }
    CInkWell *header() const { return m_header; }
    CustomSwitch *masterSwitch() const { return m_switch; }
    CustomText *endText() const { return m_end; }
    SwitchedSection *section() const { return m_section; }
    CheckRow *timeRow(qint64 minutes) const;
    SoundOptionList *soundList() const { return m_sound->list(); }
    DirectInputField *soundInput() const { return m_sound->input(); }
    CheckRow *genderRow(const QString &gender) const;
    SwitchRow *noticeRow() const { return m_notice; }
    CInkWell *saveButton() const { return m_save; }

private:
    QWidget *headerRow();
    QWidget *timeCard();

    QPointer<AbsenseController> m_controller;
    CInkWell *m_header = nullptr;
    CustomSwitch *m_switch = nullptr;
    CustomText *m_end = nullptr;
    SwitchedSection *m_section = nullptr;
    QList<CheckRow *> m_times;
    SoundSection *m_sound = nullptr;
    SwitchRow *m_notice = nullptr;
    CInkWell *m_save = nullptr;
};
