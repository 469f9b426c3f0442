/*
 * Declares the page that lets the user edit working hours, with the values kept in a
 * PossibleController and only widget pointers kept here. The private builders make the rows and
 * may fill the matching pointer members through reference parameters. The public accessors then
 * hand those same widgets out without giving up or passing on ownership.
 */
#pragma once

#include "core/widgets/page.h"
#include "ui/setting/possible_controller.h"
#include "ui/setting/sound_section.h"

#include <QList>
#include <QPointer>

class CInkWell;
class CheckRow;
class CustomText;
class DirectInputField;
class SoundOptionList;
class SwitchRow;
class SwitchedSection;

// The working-hours screen "근무시간". It shows the PossibleController the settings tab registered
// for this opening and removes it when it closes.
class CallPossible : public Page {
    Q_OBJECT
public:
    explicit CallPossible(QWidget *parent = nullptr);
    ~CallPossible() override;

    // The settings tab's row: a fresh controller, then the screen.
    static void open();

    static const QString infoMessage;

    PossibleController *controller() const { return m_controller; }
    SwitchRow *master() const { return m_master; }
    SwitchedSection *section() const { return m_section; }
    SwitchedSection *guideSection() const { return m_guideSection; }
    // QList::value() gives null for an index outside the list, so a caller may probe past the last
    // day but has to test the result.
    CInkWell *dayButton(int index) const { return m_days.value(index); }
    CInkWell *startRow() const { return m_start; }
    CInkWell *endRow() const { return m_end; }
    CustomText *startText() const { return m_startText; }
    CustomText *endText() const { return m_endText; }
    // This and soundInput() reach through m_sound, so they need the section to have been built;
    // the plain accessors would just return null before that.
    SoundOptionList *soundList() const { return m_sound->list(); }
    SoundOptionList *guideList() const { return m_guideList; }
    DirectInputField *soundInput() const { return m_sound->input(); }
    DirectInputField *guideInput() const { return m_guideInput; }
    CheckRow *genderRow(const QString &gender) const;
    SwitchRow *holidayRow() const { return m_holiday; }
    SwitchRow *noticeRow() const { return m_notice; }
    SwitchRow *autoSendRow() const { return m_autoSend; }
    CInkWell *infoRow() const { return m_info; }
    CInkWell *saveButton() const { return m_save; }

private:
    QWidget *daysRow();
    QWidget *timeCard();
    // text is a reference to a pointer, so one builder can serve both the start and the end row
    // and set the caller's own label member.
    QWidget *timeRow(const QString &label, const QString &viewType, CustomText *&text, bool start);
    // row is set for the caller in the same way. value is the observable the switch shows, and set
    // is a member function pointer, so it needs a live controller to be called on.
    QWidget *switchBlock(SwitchRow *&row, const QString &title, const QString &note, Rx<bool> &value,
                         void (PossibleController::*set)(bool));
    QWidget *infoLine();
    void bindLists();
    void showActive();

    // QPointer turns null by itself when the controller is destroyed, so controller() can return
    // null while the page still exists.
    QPointer<PossibleController> m_controller;
    SwitchRow *m_master = nullptr;
    SwitchedSection *m_section = nullptr;
    SwitchedSection *m_guideSection = nullptr;
    QList<CInkWell *> m_days;
    CInkWell *m_start = nullptr;
    CInkWell *m_end = nullptr;
    CustomText *m_startText = nullptr;
    CustomText *m_endText = nullptr;
    SoundSection *m_sound = nullptr;
    SoundOptionList *m_guideList = nullptr;
    DirectInputField *m_guideInput = nullptr;
    SwitchRow *m_holiday = nullptr;
    SwitchRow *m_notice = nullptr;
    SwitchRow *m_autoSend = nullptr;
    CInkWell *m_info = nullptr;
    CInkWell *m_save = nullptr;
};
