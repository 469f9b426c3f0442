#pragma once

#include "core/widgets/page.h"
#include "ui/setting/coloring_controller.h"
#include "ui/setting/sound_section.h"

#include <QPointer>

class CInkWell;
class CheckRow;
class DirectInputField;
class SoundOptionList;
class SwitchRow;
class SwitchedSection;

// The ringback screen "통화연결음". It shows the ColoringController the settings tab registered
// for this opening and removes it when it closes.
class Coloring : public Page {
    Q_OBJECT
public:
    explicit Coloring(QWidget *parent = nullptr);
    ~Coloring() override;

    // The settings tab's row: a fresh controller, then the screen.
    static void open();

    ColoringController *controller() const { return m_controller; }
    SwitchRow *master() const { return m_master; }
    SwitchedSection *section() const { return m_section; }
    SoundOptionList *musicList() const { return m_music; }
    SoundOptionList *textList() const { return m_sound->list(); }
    DirectInputField *soundInput() const { return m_sound->input(); }
    CheckRow *genderRow(const QString &gender) const;
    CInkWell *saveButton() const { return m_save; }

private:
    void bindLists();

    QPointer<ColoringController> m_controller;
    SwitchRow *m_master = nullptr;
    SwitchedSection *m_section = nullptr;
    SoundOptionList *m_music = nullptr;
    SoundSection *m_sound = nullptr;
    CInkWell *m_save = nullptr;
};
